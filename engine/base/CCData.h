#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// A block of bytes owned with malloc/free, as the engine hands file contents around.
class Data {
public:
    static const Data Null;

    Data() = default;
    Data(const Data& other) { copy(other.getBytes(), other.getSize()); }
    Data(Data&& other) noexcept : _bytes(std::move(other._bytes)), _size(std::exchange(other._size, 0)) {}
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes.get(); }
    ssize_t getSize() const { return _size; }
    bool isNull() const { return !_bytes || _size == 0; }

    void copy(const unsigned char* bytes, ssize_t size);
    // Takes ownership of a malloc'd buffer.
    void fastSet(unsigned char* bytes, ssize_t size);
    // Hands the malloc'd buffer to the caller, who frees it; the data becomes null.
    unsigned char* takeBuffer(ssize_t* size);
    void clear();

private:
    struct FreeDeleter {
        void operator()(unsigned char* p) const { std::free(p); }
    };

    std::unique_ptr<unsigned char, FreeDeleter> _bytes;
    ssize_t _size = 0;
};

NS_CC_END
