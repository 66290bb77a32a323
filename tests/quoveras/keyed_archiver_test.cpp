/*
 * Tests the keyed archiver's save-file path: first its RC4 and Base64 helpers against fixed
 * vectors, then whole saves written to and read back from a temporary folder. A root dictionary of
 * Purse records is encoded through each record's encode and written as JSON. The JSON is
 * enciphered with a key and stored as Base64 under one property-list entry. Unarchiving reverses
 * these steps and yields QVCoder objects, not Purses. Failures go to a static reporter that the
 * fixture points at its events list for each test and clears afterwards. An external Python tool,
 * given the key through an environment variable, checks that files move in both directions between
 * it and the archiver.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/coding/QVCoding.h"
#include "quoveras/json/QVJSON.h"
#include "quoveras/json_support.h"

USING_NS_CC;
using quoveras::QVCoder;
using quoveras::QVKeyedArchiver;

namespace {

namespace fs = std::filesystem;

// A record with a field of each kind and an optional nested record.
class Purse : public quoveras::QVCoding {
public:
    // Returns an autoreleased record. It retains inner, if any, so the nested record lives as long
    // as the outer one; the destructor releases it.
    static Purse* create(int gold, const char* owner, Purse* inner = nullptr) {
        auto* purse = new Purse();
        purse->autorelease();
        purse->gold = gold;
        purse->owner = owner;
        purse->inner = inner;
        CC_SAFE_RETAIN(inner);
        return purse;
    }
    ~Purse() override { CC_SAFE_RELEASE(inner); }

    // Writes five keyed values, two of them derived from gold: 250 gold gives rich true and
    // quarter 62.5, and 3 gold gives false and 0.75.
    void encode(QVCoder* coder) override {
        coder->encodeIntForKey(gold, "gold");
        coder->encodeBoolForKey(gold > 100, "rich");
        coder->encodeDoubleForKey(gold / 4.0, "quarter");
        coder->encodeStringForKey(__String::create(owner), "owner");
        coder->encodeObjectForKey(inner, "inner");
    }
    // Left empty, as unarchiving in these tests yields QVCoder objects and nothing decodes into
    // this class.
    void decode(QVCoder*) override {}

    int gold = 0;
    std::string owner;
    Purse* inner = nullptr;
};

class KeyedArchiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so after the call pattern holds the new
        // folder's name.
        char pattern[] = "/tmp/kelvor-archive-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        // Each reported failure is stored as "eventId:reason", with "?" when the parameters hold
        // no UnarchiveException string, so tests can compare whole event lists.
        QVKeyedArchiver::setFailureReporter([this](const char* eventId, __Dictionary* params) {
            auto* reason = dynamic_cast<__String*>(params->objectForKey("UnarchiveException"));
            events.push_back(std::string(eventId) + ":" + (reason ? reason->_string : "?"));
        });
    }
    void TearDown() override {
        // The reporter captures this fixture, so it is cleared before the fixture goes away.
        // Removing the folder also drops every file the test wrote.
        QVKeyedArchiver::setFailureReporter(nullptr);
        fs::remove_all(_dir);
    }

    __String* path(const std::string& name = "userdata.bin") const { return __String::create(_dir / name); }
    static __String* key() { return QVKeyedArchiver::getDefaultKey(); }

    static __Dictionary* sampleRoot() {
        auto* root = __Dictionary::create();
        root->setObject(Purse::create(250, "Ann\xc3\xa9", Purse::create(3, "kid")), "gameUser");
        root->setObject(Purse::create(0, ""), "appInfo");
        return root;
    }

    // Writes a property list holding the given entries as strings.
    void writePlist(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& entries) {
        auto* dictionary = __Dictionary::create();
        for (const auto& [k, v] : entries)
            dictionary->setObject(__String::create(v), k);
        ASSERT_TRUE(dictionary->writeToFile(path(name)->getCString()));
    }

    __Dictionary* read(const std::string& name, bool& ok, __String* withKey = nullptr) {
        ok = !ok; // a value the call must overwrite
        // A null withKey falls back to the default key.
        return QVKeyedArchiver::unarchive(withKey ? withKey : key(), path(name), &ok);
    }

    // Runs the standard-library reader and writer of the save format.
    static std::string runTool(const std::string& arguments, int* status) {
        // The tool reads the key from this variable, which is removed again so it does not outlive
        // the call.
        setenv("KELVOR_SAVE_KEY", key()->getCString(), 1);
        std::string command =
            "/usr/bin/python3 " KELVOR_SOURCE_DIR "/tests/quoveras/tools/userdata_file.py " + arguments;
        // Only the tool's standard output is collected. status receives pclose's raw result, which
        // the tests require to be 0.
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        *status = pclose(pipe);
        unsetenv("KELVOR_SAVE_KEY");
        return output;
    }

    std::vector<std::string> events;

private:
    fs::path _dir;
};

// Returns the Base64 text stored under the archiver's entry, or "<missing>" when the file is no
// property list or the entry is not a string.
std::string archivedValue(__String* file) {
    auto* plist = __Dictionary::createWithContentsOfFile(file->getCString());
    auto* value = plist ? dynamic_cast<__String*>(plist->objectForKey("kQVKeyedArchiverKey")) : nullptr;
    return value ? value->_string : "<missing>";
}

// Reads the whole file as raw bytes so a failed save can be compared byte for byte with the file
// before it.
std::string fileBytes(__String* file) {
    std::ifstream in(file->getCString(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

TEST(Rc4AndBase64, KnownVectors) {
    // Enciphers text with key and returns the cipher bytes as Base64, so binary output can be
    // compared as text.
    auto rc4 = [](const std::string& key, const std::string& text) {
        std::string out(text.size(), '\0');
        size_t length = 0;
        QVKeyedArchiver::rc4(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                             reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                             reinterpret_cast<unsigned char*>(out.data()), &length);
        EXPECT_EQ(length, text.size());
        return QVKeyedArchiver::base64Encode(reinterpret_cast<const unsigned char*>(out.data()), length);
    };
    // RC4 vectors (hex bbf316e8d940af0ad3 and 45a01f645fc35b383552544b9bf5), seen through Base64.
    EXPECT_EQ(rc4("Key", "Plaintext"), "u/MW6NlArwrT");
    EXPECT_EQ(rc4("Secret", "Attack at dawn"), "RaKdDP/BGmv8JnMMj/O=");

    const std::pair<const char*, const char*> base64[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, encoded] : base64) {
        EXPECT_EQ(
            QVKeyedArchiver::base64Encode(reinterpret_cast<const unsigned char*>(plain), std::strlen(plain)),
            encoded);
    }
}

// Each call lacks one thing: a key, an input or an output. None may write length or the output
// buffer, which keep their sentinel values 7 and 9.
TEST(Rc4AndBase64, EmptyKeyOrNullBuffersDoNothing) {
    const unsigned char in[] = {1, 2, 3};
    unsigned char out[] = {9, 9, 9};
    size_t length = 7;
    QVKeyedArchiver::rc4(in, 3, in, 0, out, &length);
    QVKeyedArchiver::rc4(nullptr, 3, in, 3, out, &length);
    QVKeyedArchiver::rc4(in, 3, in, 3, nullptr, &length);
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(out[0], 9);
}

// Line breaks and spaces between characters are skipped. Only whole four-character groups, or
// groups completed with "=", yield bytes.
TEST(Rc4AndBase64, DecodeSkipsLineBreaksAndHandlesShortGroups) {
    struct DecodeCase {
        const char* text;
        std::string bytes;
    };
    const DecodeCase cases[] = {
        {"Zm9v\nYmFy", "foobar"},
        {"Zm9v\r\nYm Fy\n", "foobar"},
        {"Zm8", ""},       // a partial group without "=" is dropped
        {"Zm9vZm", "foo"}, // likewise after whole groups
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm8=garbage", "fo"}, // nothing after the first "=" counts
        {"", ""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<unsigned char[]> out;
        size_t length = QVKeyedArchiver::base64Decode(c.text, std::strlen(c.text), out);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out.get()), length), c.bytes);
    }
}

TEST(Rc4AndBase64, DecodeFailsWithItsTwoMessagesWhenBitsAreMissing) {
    std::unique_ptr<unsigned char[]> out;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // "Zm9v" decodes, but the lone "Y" before the padding carries only 6 bits, too few for a byte.
    // The decoder fails, returns 0 and leaves out null.
    EXPECT_EQ(QVKeyedArchiver::base64Decode("Zm9vY===", 8, out), 0u);
    std::string err = testing::internal::GetCapturedStderr();
    // The stdout message ends without a newline; the stderr one ends with one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Base64Utils: error decoding");
    EXPECT_EQ(err, "base64Decode: encoding incomplete: at least 2 bits missing\n");
    EXPECT_EQ(out, nullptr);
}

TEST_F(KeyedArchiverTest, EmptyRootIsTheTwoByteObject) {
    ASSERT_TRUE(QVKeyedArchiver::archive(__Dictionary::create(), key(), path()));
    // An empty root still writes the entry, and reading it back gives an empty dictionary with ok
    // set.
    EXPECT_EQ(archivedValue(path()), "AuM=");
    bool ok = false;
    __Dictionary* root = read("userdata.bin", ok);
    EXPECT_TRUE(ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->count(), 0u);
}

TEST_F(KeyedArchiverTest, RootOfRecordsReadsBackAsCoders) {
    ASSERT_TRUE(QVKeyedArchiver::archive(sampleRoot(), key(), path()));
    bool ok = false;
    __Dictionary* root = read("userdata.bin", ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->count(), 2u);

    auto* user = dynamic_cast<QVCoder*>(root->objectForKey("gameUser"));
    ASSERT_NE(user, nullptr);
    // The nested record's own inner was null, so its dictionary has no inner key. The quarter's
    // fraction is checked through decodeDoubleForKey below.
    EXPECT_EQ(jsontest::dump(user->getDictionary()),
              "{\"gold\":i250,\"rich\":b1,\"quarter\":i62,\"owner\":\"Ann\\xc3\\xa9\",\"inner\":"
              "coder{\"gold\":i3,\"rich\":b0,\"quarter\":i0,\"owner\":\"kid\"}}");
    EXPECT_DOUBLE_EQ(user->decodeDoubleForKey("quarter", 0), 62.5);
    QVCoder* inner = user->decodeCoderForKey("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->decodeIntForKey("gold"), 3);
    EXPECT_NE(dynamic_cast<QVCoder*>(root->objectForKey("appInfo")), nullptr);
}

// A file that does not exist is not an error: ok is true, the result is null and no failure is
// reported.
TEST_F(KeyedArchiverTest, MissingFileIsSuccessWithoutData) {
    bool ok = false;
    EXPECT_EQ(read("absent.bin", ok), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyedArchiverTest, UnreadableFilesGiveNoRecordsAndSayWhy) {
    ASSERT_TRUE(QVKeyedArchiver::archive(sampleRoot(), key(), path()));
    // Each file breaks the format at a different stage: an empty entry, a missing entry, a value
    // that is not valid Base64, a non-object JSON value, and an object followed by a NUL and more
    // bytes.
    writePlist("empty.bin", {{"kQVKeyedArchiverKey", ""}});
    writePlist("other.bin", {{"somethingElse", "AuM="}});
    writePlist("badbase64.bin", {{"kQVKeyedArchiverKey", "A==="}});
    writePlist("array.bin", {{"kQVKeyedArchiverKey", "IsM="}}); // "[]" under the same key
    // The explicit length keeps the NUL and the bytes after it. Without it, construction would
    // stop at the NUL.
    const std::string nulThenGarbage("{}\0garbage", 10);
    std::vector<unsigned char> cipher(nulThenGarbage.size());
    size_t length = 0;
    // Enciphered with the default key, so the only fault the reader can find is the text after the
    // NUL.
    QVKeyedArchiver::rc4(reinterpret_cast<const unsigned char*>(nulThenGarbage.data()), nulThenGarbage.size(),
                         reinterpret_cast<const unsigned char*>(key()->getCString()), key()->length(),
                         cipher.data(), &length);
    writePlist("nul.bin", {{"kQVKeyedArchiverKey", QVKeyedArchiver::base64Encode(cipher.data(), length)}});
    {
        // Plain text that is not a property list. The table below expects ok to be false with no
        // event reported.
        std::ofstream junk(path("junk.bin")->getCString());
        junk << "not a property list";
    }
    struct Unreadable {
        const char* file;
        __String* key;
        const char* event; // null: no event
    };
    // A wrong key is reported as a JSON decoding error. A null key means the default.
    const Unreadable cases[] = {
        {"userdata.bin", __String::create("another key of 19c"), "QVKeyedArchiverException:DecodeJsonError"},
        {"empty.bin", nullptr, "QVKeyedArchiverException:ReadFromDictionaryError"},
        {"other.bin", nullptr, "QVKeyedArchiverException:ReadFromDictionaryError"},
        {"badbase64.bin", nullptr, "QVKeyedArchiverException:DecodeJsonError"},
        {"array.bin", nullptr, "QVKeyedArchiverException:DecodeJsonError"},
        {"nul.bin", nullptr, "QVKeyedArchiverException:DecodeJsonError"},
        {"junk.bin", nullptr, nullptr},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(c.file);
        events.clear();
        // Output is captured only to keep the reader's log messages out of the test output; it is
        // never checked.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool ok = true;
        EXPECT_EQ(read(c.file, ok, c.key), nullptr);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
}

TEST_F(KeyedArchiverTest, FailedSaveLeavesThePreviousFile) {
    ASSERT_TRUE(QVKeyedArchiver::archive(sampleRoot(), key(), path()));
    std::string before = fileBytes(path());

    // Nests 600 dictionaries inside one another, giving a root the archiver refuses to save, as
    // the false result below shows.
    Ref* tooDeep = __Dictionary::create();
    for (int i = 0; i < 600; ++i) {
        auto* outer = __Dictionary::create();
        outer->setObject(tooDeep, "k");
        tooDeep = outer;
    }
    auto* root = __Dictionary::create();
    root->setObject(tooDeep, "gameUser");
    EXPECT_FALSE(QVKeyedArchiver::archive(root, key(), path()));
    // An empty key, a null root and a destination folder that does not exist must each fail too.
    // None of these attempts may change the file written first.
    EXPECT_FALSE(QVKeyedArchiver::archive(sampleRoot(), __String::create(""), path()));
    EXPECT_FALSE(QVKeyedArchiver::archive(nullptr, key(), path()));
    EXPECT_FALSE(QVKeyedArchiver::archive(sampleRoot(), key(), path("missing-folder/userdata.bin")));
    EXPECT_EQ(fileBytes(path()), before);
}

TEST_F(KeyedArchiverTest, StandardLibraryReaderReadsOurFile) {
    __Dictionary* root = sampleRoot();
    ASSERT_TRUE(QVKeyedArchiver::archive(root, key(), path()));
    int status = -1;
    // Decode mode prints the deciphered plain text of the save file.
    std::string plain = runTool(std::string("decode ") + path()->getCString(), &status);
    ASSERT_EQ(status, 0);
    // Byte for byte the compact JSON of the coded root.
    EXPECT_EQ(plain, quoveras::QVJSON::create()->write(QVCoder::encodeDictionary(root))->_string);
}

TEST_F(KeyedArchiverTest, WeReadAFileTheStandardLibraryWrote) {
    // Written the way a coded root looks in JSON: each record is an object with CodingClass and
    // CodingValue, nested records included.
    std::string source = "{\"gameUser\":{\"CodingClass\":\"QVCoder\",\"CodingValue\":{\"GoldNumber\":120,"
                         "\"name\":\"Z\\u00fc\\\"rich\\\"\",\"Stars\":{\"3_7\":{\"CodingClass\":\"QVCoder\","
                         "\"CodingValue\":{\"starValue\":2,\"posX\":3,\"posY\":7}}},\"pad\":\"" +
                         std::string(200, 'x') + "\"}}}";
    {
        std::ofstream out(path("plain.json")->getCString(), std::ios::binary);
        out << source;
    }
    int status = -1;
    // Encode mode writes the save file at the first path from the plain JSON at the second.
    runTool(std::string("encode ") + path()->getCString() + " " + path("plain.json")->getCString(), &status);
    ASSERT_EQ(status, 0);
    // The 200-character pad makes the Base64 long enough for the tool to wrap it, so the read
    // below also covers line breaks inside the entry.
    ASSERT_NE(archivedValue(path()).find('\n'), std::string::npos); // line-wrapped Base64

    bool ok = false;
    __Dictionary* root = read("userdata.bin", ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(root, nullptr);
    auto* user = dynamic_cast<QVCoder*>(root->objectForKey("gameUser"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->decodeIntForKey("GoldNumber"), 120);
    // The JSON escapes in the name come back as UTF-8 bytes and literal quotes.
    EXPECT_EQ(user->decodeStringForKey("name")->_string, "Z\xc3\xbc\"rich\"");
    // The entries of the Stars dictionary are themselves decoded as coders.
    auto* star = dynamic_cast<QVCoder*>(user->decodeDictionaryForKey("Stars")->objectForKey("3_7"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->decodeIntForKey("starValue"), 2);
}

TEST(KeyedArchiverKey, IsASettingWithTheGameDefault) {
    // This default is also the key that key() and the Python tool use.
    EXPECT_EQ(QVKeyedArchiver::getDefaultKey()->_string, "pBoardStateCipherID");
    QVKeyedArchiver::setDefaultKey("another");
    EXPECT_EQ(QVKeyedArchiver::getDefaultKey()->_string, "another");
    // Restores the default, since other tests read the key through key().
    QVKeyedArchiver::setDefaultKey("pBoardStateCipherID");
}
