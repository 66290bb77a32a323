/*
 * Turns the game's record dictionary into an enciphered property-list file and back. Writing goes
 * from QVCoder encoding to JSON text, then through RC4 with the caller's key and Base64, into a
 * one-entry value map. Reading reverses each step and returns the decoded dictionary. The default
 * cipher key and the failure reporter live in function-local statics that the setters replace.
 * Reading reports a failure only when a file exists but its content cannot be turned back into a
 * dictionary.
 */
#include "quoveras/archive/QVKeyedArchiver.h"

#include <cstring>
#include <vector>

#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"

USING_NS_CC;

namespace quoveras {

namespace {

const char* const kArchiveKey = "kQVKeyedArchiverKey";
const char* const kFailureEvent = "QVKeyedArchiverException";
const char* const kFailureReasonKey = "UnarchiveException";

// A function-local static, created on first use and replaced by setDefaultKey.
std::string& defaultKey() {
    static std::string key = "pBoardStateCipherID";
    return key;
}

QVKeyedArchiver::FailureReporter& failureReporter() {
    static QVKeyedArchiver::FailureReporter reporter;
    return reporter;
}

void reportFailure(const char* reason) {
    // With no reporter set, failures are dropped without a word.
    if (!failureReporter()) return;
    auto* params = __Dictionary::create();
    params->setObject(__String::create(reason), kFailureReasonKey);
    failureReporter()(kFailureEvent, params);
}

const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The JSON text held in a Base64 value, deciphered; empty when the Base64 does not decode.
std::string decipheredText(const __String* value, const __String* key) {
    std::unique_ptr<unsigned char[]> cipher;
    size_t length = QVKeyedArchiver::base64Decode(value->getCString(), value->_string.size(), cipher);
    if (length == 0) return {};
    // RC4 keeps the length, so the plain text needs exactly as many bytes as the cipher.
    std::vector<unsigned char> plain(length);
    size_t plainLength = 0;
    QVKeyedArchiver::rc4(cipher.get(), length, bytesOf(key->_string), key->_string.size(), plain.data(),
                         &plainLength);
    // All of it: the save is judged whole, a NUL and what follows it included.
    return std::string(reinterpret_cast<const char*>(plain.data()), plainLength);
}

} // namespace

__String* QVKeyedArchiver::getDefaultKey() {
    return __String::create(defaultKey());
}

void QVKeyedArchiver::setDefaultKey(const std::string& key) {
    defaultKey() = key;
}

void QVKeyedArchiver::setFailureReporter(FailureReporter reporter) {
    failureReporter() = std::move(reporter);
}

bool QVKeyedArchiver::archive(__Dictionary* root, __String* key, __String* path) {
    if (!key || !path) return false;
    const std::string text = textOf(root);
    // An empty text, from a null root or a JSON failure, writes nothing and leaves any old file as
    // it was.
    return !text.empty() && writeText(text, key->_string, path->_string);
}

std::string QVKeyedArchiver::textOf(__Dictionary* root) {
    if (!root) return {};
    QVError* error = nullptr;
    __String* text = QVJSON::create()->writeWithError(QVCoder::encodeDictionary(root), &error);
    // Any reported error counts as failure, even when text came back.
    if (error || !text) return {};
    return text->_string;
}

bool QVKeyedArchiver::writeText(const std::string& text, const std::string& key, const std::string& path) {
    // RC4 needs at least one key byte; an empty key would store the text in the clear.
    if (key.empty()) return false;
    // Up to the first NUL, as the text has always been stored.
    const size_t length = std::strlen(text.c_str());
    // For the text "ab", a NUL, then "cd", length is 2 and only "ab" is enciphered.
    std::vector<unsigned char> cipher(length);
    size_t cipherLength = 0;
    rc4(bytesOf(text), length, bytesOf(key), key.size(), cipher.data(), &cipherLength);
    // Values, not objects: the engine's objects belong to the game's thread.
    return FileUtils::getInstance()->writeValueMapToFile(
        {{kArchiveKey, Value(base64Encode(cipher.data(), cipherLength))}}, path);
}

__Dictionary* QVKeyedArchiver::unarchive(__String* key, __String* path, bool* ok) {
    auto finish = [ok](bool success, __Dictionary* result) {
        if (ok) *ok = success;
        return result;
    };
    if (!key || !path) return finish(false, nullptr);
    // A missing file is the first-run case: success with no data, and nothing is reported.
    if (!FileUtils::getInstance()->isFileExist(path->_string)) return finish(true, nullptr);

    __Dictionary* file = __Dictionary::createWithContentsOfFile(path->getCString());
    // A file that is not a readable dictionary fails without a report; only the content problems
    // below are reported.
    if (!file) return finish(false, nullptr);

    auto* value = dynamic_cast<__String*>(file->objectForKey(kArchiveKey));
    if (!value || value->_string.empty()) {
        reportFailure("ReadFromDictionaryError");
        return finish(false, nullptr);
    }

    // Bad Base64 yields empty text here rather than an early return; the parse and cast below
    // decide the outcome.
    std::string text = decipheredText(value, key);
    // Valid JSON that is not an object fails the cast just as a parse error does.
    auto* root = dynamic_cast<__Dictionary*>(QVJSON::create()->parse(text.data(), text.size()));
    if (!root) {
        reportFailure("DecodeJsonError");
        return finish(false, nullptr);
    }
    return finish(true, QVCoder::decodeDictionary(root));
}

} // namespace quoveras
