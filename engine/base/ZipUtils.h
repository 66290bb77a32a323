#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The CCZ container of .pvr.ccz textures: a 16-byte big-endian header ("CCZ!", compression 0 = zlib,
// version, reserved, uncompressed length) and a zlib stream. The enciphered form ("CCZp") carries a
// checksum in the reserved word and XORs the words after byte 12 with a key stream made from the
// four words given to setPvrEncryptionKey.
class ZipUtils {
public:
    // Uncompressed bytes, or nothing with the reason in *error.
    static std::optional<std::vector<unsigned char>> inflateCCZ(const unsigned char* buffer, size_t length,
                                                                std::string* error = nullptr);
    // The same into 32-bit words (the last one padded), *bytes of them uncompressed: a picture is
    // then converted where it lies.
    static bool inflateCCZ(const unsigned char* buffer, size_t length, std::vector<uint32_t>* words,
                           size_t* bytes, std::string* error = nullptr);

    // The engine's forms: the length of the malloc'd *out (the caller frees it), or -1.
    static int inflateCCZBuffer(const unsigned char* buffer, ssize_t length, unsigned char** out);
    static int inflateCCZFile(const char* filename, unsigned char** out);
    static bool isCCZBuffer(const unsigned char* buffer, ssize_t length);
    static bool isCCZFile(const char* filename);

    // The texture key, four 32-bit words; needed only by enciphered archives.
    static void setPvrEncryptionKeyPart(int index, unsigned int value);
    static void setPvrEncryptionKey(unsigned int keyPart1, unsigned int keyPart2, unsigned int keyPart3,
                                    unsigned int keyPart4);
};

NS_CC_END
