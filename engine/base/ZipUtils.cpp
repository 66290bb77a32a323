/*
 * Reads CCZ archives: a 16-byte header and a zlib stream, stored plain or with everything after
 * the first 12 bytes enciphered by a key stream derived from four process-wide key words.
 * readHeader checks the header and deciphers a copy when needed. inflateInto bounds the declared
 * length and inflates into storage that the caller supplies, and the public entry points supply a
 * byte vector, a word vector or a malloc'd buffer. The key parts and their derived stream live in
 * one static that every call shares, and the stream is rebuilt only after a part changes.
 */
#include "base/ZipUtils.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// The header holds "CCZ", then '!' for plain or 'p' for enciphered, then big-endian fields: the
// compression type at byte 4, the version at 6, the checksum at 8 (enciphered only) and the
// uncompressed length at 12.
constexpr size_t kHeaderSize = 16;
constexpr uint16_t kCompressionZlib = 0;
constexpr uint16_t kNewestPlainVersion = 2;
// Deflate never packs more than 1032 bytes into one; a larger claim is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;
// Caps the declared length at 256 MiB, which also keeps the size within an int for
// inflateCCZBuffer.
constexpr uint64_t kMaxUncompressed = 256u * 1024u * 1024u;

// The key stream of enciphered archives.
constexpr size_t kStreamWords = 1024;
// All of the first 512 words are deciphered and after that only every 64th word; the checksum
// covers the first 128 plain words.
constexpr size_t kFullyCipheredWords = 512;
constexpr size_t kCipherStride = 64;
constexpr size_t kChecksumWords = 128;

struct CipherKey {
    std::array<uint32_t, 4> parts{};
    std::array<uint32_t, kStreamWords> stream{};
    bool streamReady = false;
};

CipherKey& cipherKey() {
    static CipherKey key;
    return key;
}

uint16_t readBig16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t readBig32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t readLittle32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeLittle32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Six rounds of XXTEA-style mixing over a zeroed block, keyed by the four words.
void buildKeyStream(CipherKey& key) {
    // The stream starts as zero words. Each round walks the block and mixes every word with its
    // next neighbour and the word updated just before it (z), and the last word wraps round to
    // s[0]. The key part used depends on the position and on the round's sum.
    auto& s = key.stream;
    s.fill(0);
    constexpr uint32_t kDelta = 0x9e3779b9;
    uint32_t sum = 0;
    uint32_t z = s[kStreamWords - 1];
    auto mix = [&](uint32_t y, uint32_t p, uint32_t e) {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key.parts[(p & 3) ^ e] ^ z));
    };
    for (int round = 0; round < 6; ++round) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = 0; p < kStreamWords - 1; ++p) {
            s[p] += mix(s[p + 1], p, e);
            z = s[p];
        }
        s[kStreamWords - 1] += mix(s[0], kStreamWords - 1, e);
        z = s[kStreamWords - 1];
    }
    key.streamReady = true;
}

// Deciphers the little-endian words of data in place and returns the checksum of the plain words.
uint32_t decipherWords(unsigned char* data, size_t words) {
    CipherKey& key = cipherKey();
    if (!key.streamReady) buildKeyStream(key);
    // b indexes the key stream and advances only on words that are actually deciphered, wrapping
    // at 1024.
    size_t b = 0;
    auto apply = [&](size_t i) {
        writeLittle32(data + 4 * i, readLittle32(data + 4 * i) ^ key.stream[b]);
        b = (b + 1) % kStreamWords;
    };
    size_t i = 0;
    for (; i < words && i < kFullyCipheredWords; ++i)
        apply(i);
    // For example, 1024 words give 512 in full plus words 512, 576, …, 960, eight more, so 520
    // stream words are used. Bytes past the last whole word stay as they are.
    for (; i < words; i += kCipherStride)
        apply(i);
    uint32_t checksum = 0;
    for (size_t w = 0; w < words && w < kChecksumWords; ++w)
        checksum ^= readLittle32(data + 4 * w);
    return checksum;
}

bool fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

// Checks the header and, for the enciphered form, deciphers a copy; header points at the plain bytes.
bool readHeader(const unsigned char* buffer, size_t length, std::vector<unsigned char>& deciphered,
                const unsigned char*& plain, std::string* error) {
    if (length < kHeaderSize) return fail(error, "too short for a CCZ header");
    if (std::memcmp(buffer, "CCZ", 3) != 0 || (buffer[3] != '!' && buffer[3] != 'p'))
        return fail(error, "not a CCZ archive");
    if (readBig16(buffer + 4) != kCompressionZlib) return fail(error, "unknown CCZ compression");
    plain = buffer;
    if (buffer[3] == '!') {
        if (readBig16(buffer + 6) > kNewestPlainVersion) return fail(error, "unsupported CCZ version");
        return true;
    }
    if (readBig16(buffer + 6) != 0) return fail(error, "unsupported enciphered CCZ version");
    const CipherKey& key = cipherKey();
    // Enciphered archives are refused while every key part still has its starting value of zero.
    if (key.parts == std::array<uint32_t, 4>{}) return fail(error, "enciphered, and no texture key is set");
    deciphered.assign(buffer, buffer + length);
    // Deciphering starts at byte 12, so the uncompressed-length field is enciphered too. That is
    // why plain must point into the deciphered copy from here on.
    const uint32_t checksum = decipherWords(deciphered.data() + 12, (length - 12) / 4);
    if (checksum != readBig32(buffer + 8)) return fail(error, "enciphered with another texture key");
    plain = deciphered.data();
    return true;
}

// Inflates the archive into storage that storageOf(length) makes for the uncompressed length;
// false with the reason in *error.
template <typename Storage>
bool inflateInto(const unsigned char* buffer, size_t length, Storage storageOf, std::string* error) {
    std::vector<unsigned char> deciphered;
    const unsigned char* plain = nullptr;
    if (!buffer || !readHeader(buffer, length, deciphered, plain, error)) return false;

    const uint64_t declared = readBig32(plain + 12);
    const uint64_t compressed = length - kHeaderSize;
    // A declared length of zero, one over the cap, or one larger than deflate could produce from
    // the compressed bytes plus 64 is refused before any allocation. For example, 100 compressed
    // bytes allow at most 103,264.
    if (declared == 0 || declared > kMaxUncompressed || declared > compressed * kMaxDeflateRatio + 64)
        return fail(error, "implausible uncompressed length");
    unsigned char* out = storageOf(static_cast<size_t>(declared));
    uLongf outLength = static_cast<uLongf>(declared);
    const int status = uncompress(out, &outLength, plain + kHeaderSize, static_cast<uLong>(compressed));
    // A complete stream that is shorter than declared still returns Z_OK, so the produced length
    // is checked as well.
    if (status != Z_OK || outLength != declared)
        return fail(error,
                    status == Z_OK ? "uncompressed length differs from the header" : "corrupt zlib data");
    return true;
}

} // namespace

std::optional<std::vector<unsigned char>> ZipUtils::inflateCCZ(const unsigned char* buffer, size_t length,
                                                               std::string* error) {
    std::vector<unsigned char> out;
    const auto storage = [&out](size_t bytes) {
        out.resize(bytes);
        return out.data();
    };
    if (!inflateInto(buffer, length, storage, error)) return std::nullopt;
    return out;
}

bool ZipUtils::inflateCCZ(const unsigned char* buffer, size_t length, std::vector<uint32_t>* words,
                          size_t* bytes, std::string* error) {
    const auto storage = [words, bytes](size_t uncompressed) {
        *bytes = uncompressed;
        // Rounds up to whole words, so 10 bytes take 3 words, and *bytes records how many of them
        // are data.
        words->resize((uncompressed + 3) / 4);
        return reinterpret_cast<unsigned char*>(words->data());
    };
    // The null checks run first, so the storage lambda never dereferences a null pointer.
    return words && bytes && inflateInto(buffer, length, storage, error);
}

// Returns the byte count, or -1 with *out null on any failure. The buffer comes from malloc, so it
// is released with free.
int ZipUtils::inflateCCZBuffer(const unsigned char* buffer, ssize_t length, unsigned char** out) {
    if (!out) return -1;
    *out = nullptr;
    if (length < 0) return -1;
    auto bytes = inflateCCZ(buffer, static_cast<size_t>(length));
    if (!bytes) return -1;
    *out = static_cast<unsigned char*>(std::malloc(bytes->size()));
    if (!*out) return -1;
    std::memcpy(*out, bytes->data(), bytes->size());
    return static_cast<int>(bytes->size());
}

int ZipUtils::inflateCCZFile(const char* filename, unsigned char** out) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename ? filename : "");
    return inflateCCZBuffer(data.getBytes(), data.getSize(), out);
}

// Checks only the length and the magic, not the compression type or the version, so a buffer
// accepted here can still fail to inflate.
bool ZipUtils::isCCZBuffer(const unsigned char* buffer, ssize_t length) {
    return buffer && length >= static_cast<ssize_t>(kHeaderSize) && std::memcmp(buffer, "CCZ", 3) == 0 &&
           (buffer[3] == '!' || buffer[3] == 'p');
}

bool ZipUtils::isCCZFile(const char* filename) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename ? filename : "");
    return isCCZBuffer(data.getBytes(), data.getSize());
}

void ZipUtils::setPvrEncryptionKeyPart(int index, unsigned int value) {
    if (index < 0 || index > 3) return;
    CipherKey& key = cipherKey();
    // An unchanged part keeps the built stream. A change only marks the stream stale, and it is
    // rebuilt on the next decipher.
    if (key.parts[index] == value) return;
    key.parts[index] = value;
    key.streamReady = false;
}

void ZipUtils::setPvrEncryptionKey(unsigned int keyPart1, unsigned int keyPart2, unsigned int keyPart3,
                                   unsigned int keyPart4) {
    setPvrEncryptionKeyPart(0, keyPart1);
    setPvrEncryptionKeyPart(1, keyPart2);
    setPvrEncryptionKeyPart(2, keyPart3);
    setPvrEncryptionKeyPart(3, keyPart4);
}

NS_CC_END
