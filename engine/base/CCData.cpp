/*
 * Implements Data's copying and ownership moves: copy() mallocs a fresh buffer and gives it to
 * fastSet(), a move takes the buffer and zeroes the source size, and takeBuffer() hands ownership
 * out.
 */
#include "base/CCData.h"

#include <cstring>
#include <utility>

NS_CC_BEGIN

const Data Data::Null;

Data& Data::operator=(const Data& other) {
    // The self check matters because copy() clears first, which would free the bytes it then
    // reads.
    if (this != &other) copy(other.getBytes(), other.getSize());
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    _bytes = std::move(other._bytes);
    _size = std::exchange(other._size, 0);
    return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    clear();
    if (!bytes || size <= 0) return;
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    if (!buffer) return;
    std::memcpy(buffer, bytes, static_cast<size_t>(size));
    fastSet(buffer, size);
}

void Data::fastSet(unsigned char* bytes, ssize_t size) {
    _bytes.reset(bytes);
    // A null buffer forces size 0, so getSize() and isNull() agree.
    _size = bytes ? size : 0;
}

unsigned char* Data::takeBuffer(ssize_t* size) {
    if (size) *size = _size;
    _size = 0;
    return _bytes.release();
}

void Data::clear() {
    _bytes.reset();
    _size = 0;
}

NS_CC_END
