#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "cocos2d.h"

namespace quoveras {

// Stores a dictionary of records in one property-list file: the coded tree as compact JSON,
// enciphered with RC4, Base64-encoded, under the single key "kQVKeyedArchiverKey". Reading is the
// same chain backwards.
class QVKeyedArchiver {
public:
    // Told of every unreadable archive: the event name and a dictionary with its one reason.
    using FailureReporter = std::function<void(const char* eventId, cocos2d::__Dictionary* params)>;

    // True when the file was written; a failed write leaves the previous file as it was.
    static bool archive(cocos2d::__Dictionary* root, cocos2d::__String* key, cocos2d::__String* path);
    // archive() in two steps, so that the disk can be left to another thread: the root's JSON text
    // ("" when it cannot be written), then that text enciphered with the key and written. The second
    // touches no object and may run on any thread.
    static std::string textOf(cocos2d::__Dictionary* root);
    static bool writeText(const std::string& text, const std::string& key, const std::string& path);
    // The decoded root, every record as a QVCoder, or null. ok says whether the call succeeded; a
    // missing file is a success without data.
    static cocos2d::__Dictionary* unarchive(cocos2d::__String* key, cocos2d::__String* path, bool* ok);

    // The cipher key of the save file, a setting with the game's fixed key as its default.
    static cocos2d::__String* getDefaultKey();
    static void setDefaultKey(const std::string& key);
    static void setFailureReporter(FailureReporter reporter);

    // Enciphers or deciphers (the same operation) into out, which holds at least length bytes.
    // Does nothing when a pointer is null or the key is empty.
    static void rc4(const unsigned char* in, size_t length, const unsigned char* key, size_t keyLength,
                    unsigned char* out, size_t* outLength);
    // Standard alphabet, "=" padded, no line breaks.
    static std::string base64Encode(const unsigned char* in, size_t length);
    // Skips characters outside the alphabet and stops at the first "="; a partial group at the end
    // without "=" is dropped. Returns the length, with out holding the bytes; 0 and null on failure.
    static size_t base64Decode(const char* text, size_t length, std::unique_ptr<unsigned char[]>& out);
};

} // namespace quoveras
