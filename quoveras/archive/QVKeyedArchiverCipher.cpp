// The byte-level layers of the archive: RC4 and Base64.
#include <array>
#include <cstdio>
#include <utility>

#include "quoveras/archive/QVKeyedArchiver.h"

namespace quoveras {

namespace {

// The standard Base64 alphabet; only its first 64 characters are ever indexed, never the literal's
// closing NUL.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Index of each byte in the alphabet, -1 for bytes outside it.
constexpr std::array<signed char, 256> kAlphabetIndex = [] {
    // Filled at compile time: each alphabet byte maps to its position, for example 'A' to 0 and
    // '/' to 63, and every other byte to -1.
    std::array<signed char, 256> index{};
    index.fill(-1);
    for (int i = 0; i < 64; ++i)
        index[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return index;
}();

} // namespace

void QVKeyedArchiver::rc4(const unsigned char* in, size_t length, const unsigned char* key, size_t keyLength,
                          unsigned char* out, size_t* outLength) {
    // An early return leaves outLength untouched, so callers that start it at 0 see an empty
    // result.
    if (!in || !key || !out || keyLength == 0) return;
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    // Key scheduling: the key bytes repeat over the 256 steps, so a 3-byte key feeds key[0],
    // key[1], key[2], key[0] and so on.
    unsigned char j = 0;
    for (size_t i = 0; i < 256; ++i) {
        j = static_cast<unsigned char>(j + state[i] + key[i % keyLength]);
        std::swap(state[i], state[j]);
    }
    // Each input byte is read before its output slot is written, so in and out may be the same
    // buffer.
    unsigned char a = 0;
    unsigned char b = 0;
    for (size_t n = 0; n < length; ++n) {
        a = static_cast<unsigned char>(a + 1);
        b = static_cast<unsigned char>(b + state[a]);
        std::swap(state[a], state[b]);
        out[n] = in[n] ^ state[static_cast<unsigned char>(state[a] + state[b])];
    }
    if (outLength) *outLength = length;
}

std::string QVKeyedArchiver::base64Encode(const unsigned char* in, size_t length) {
    std::string text;
    // Four characters per started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < length; i += 3) {
        unsigned group = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    // One byte left gives two characters plus "=="; two bytes left give three characters plus "=".
    // For 5 bytes, the loop encodes 3 and this branch adds the last 4 characters.
    if (length - i == 1) {
        unsigned group = in[i] << 16;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += "==";
    } else if (length - i == 2) {
        unsigned group = (in[i] << 16) | (in[i + 1] << 8);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += '=';
    }
    return text;
}

size_t QVKeyedArchiver::base64Decode(const char* text, size_t length, std::unique_ptr<unsigned char[]>& out) {
    if (!text) {
        out.reset();
        return 0;
    }
    // At most three bytes per four characters plus the leftover; skipped characters only shrink
    // the output. For length 10 this is 6 + 1 + 1 = 8 bytes.
    out.reset(new unsigned char[length / 4 * 3 + (length % 4) * 3 / 4 + 1]);
    size_t written = 0;
    unsigned bits = 0;
    int pending = 0;
    bool padded = false;
    for (size_t i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '=') {
            padded = true;
            break;
        }
        // Line breaks and any other bytes outside the alphabet are skipped.
        int index = kAlphabetIndex[c];
        if (index < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(index);
        // Every four characters make 24 bits, written out as three bytes.
        if (++pending == 4) {
            out[written++] = static_cast<unsigned char>(bits >> 16);
            out[written++] = static_cast<unsigned char>(bits >> 8);
            out[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            pending = 0;
        }
    }
    // A single character holds only 6 bits, not enough for a byte.
    if (padded && pending == 1) {
        std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
        std::printf("Base64Utils: error decoding");
        std::fflush(stdout);
        out.reset();
        return 0;
    }
    // Two characters carry 12 bits: the top 8 form one byte and the low 4 are padding. Three
    // characters carry 18 bits: two bytes, with the low 2 as padding.
    if (padded && pending == 2) {
        out[written++] = static_cast<unsigned char>(bits >> 4);
    } else if (padded && pending == 3) {
        out[written++] = static_cast<unsigned char>(bits >> 10);
        out[written++] = static_cast<unsigned char>(bits >> 2);
    }
    return written;
}

} // namespace quoveras
