/*
 * Tests plist reading and writing through FileUtils and through the __Dictionary and __Array
 * classes, inside a temporary folder from TempDirTest. The tests round-trip ValueMap and
 * ValueVector data with their types, and check key order and string loading of scalars in
 * __Dictionary files. They also resolve resource files through the search paths, feed malformed
 * input, and check that failed writes keep the previous file and leave no temporary file behind.
 * When python3 is present, files are exchanged with Python's plistlib in both directions. TearDown
 * drains the autorelease pool before the folder is removed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "temp_dir.h"
#include "tracked_ref.h"

USING_NS_CC;

namespace {

class PlistTest : public TempDirTest {
protected:
    void TearDown() override {
        drainAutoreleasePool();
        TempDirTest::TearDown();
    }

    // Files left in the test folder, to see that no temporary file survives.
    std::vector<std::string> filesIn(const std::string& relative) const {
        std::vector<std::string> names;
        // Lists only direct entries, so files inside subfolders are not included.
        for (const auto& entry : std::filesystem::directory_iterator(root / relative))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string runPython(const std::string& script, const std::string& argument) const {
        writeFile("script.py", script);
        // The command is built by plain concatenation, so the shell splits the path argument at
        // any space.
        std::string command = "/usr/bin/python3 " + path("script.py") + " " + argument;
        std::string output;
        // Returns an empty string if popen fails; only standard output is captured, and pclose
        // waits for the script to end.
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof(buffer), pipe))
                output += buffer;
            ::pclose(pipe);
        }
        return output;
    }
};

// Each entry covers a case the writer must escape or type correctly: non-ASCII keys and values, an
// empty string, a value above the signed 32-bit range (4000000000 > 2147483647), a double with no
// exact binary form, XML special characters, empty containers, whitespace-only and carriage-return
// text, and a key of spaces.
ValueMap sampleMap() {
    ValueMap inner;
    inner["ไทย"] = Value("ภาษาไทย");
    inner["empty"] = Value("");
    ValueMap map;
    map["int"] = Value(-42);
    map["big"] = Value(4000000000u);
    map["real"] = Value(0.1);
    map["yes"] = Value(true);
    map["no"] = Value(false);
    map["text"] = Value("中文 <&> \"quoted\" 'single'");
    map["list"] = Value(ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(inner)});
    map["nested"] = Value(inner);
    map["emptyMap"] = Value(ValueMap{});
    map["blank"] = Value(" \t\n ");
    map["returns"] = Value("a\r\nb\r");
    map["  "] = Value("key of spaces");
    return map;
}

} // namespace

TEST_F(PlistTest, ValueMapAndVectorRoundTripWithTypes) {
    const ValueMap map = sampleMap();
    auto* files = FileUtils::getInstance();
    ASSERT_TRUE(files->writeToFile(map, path("map.plist")));
    ValueMap back = files->getValueMapFromFile(path("map.plist"));
    // Comparing as Values checks the whole tree, nested containers included.
    EXPECT_EQ(Value(back), Value(map));
    EXPECT_EQ(back["int"].getType(), Value::Type::INTEGER);
    // 4000000000 does not fit a signed int, so it must come back unsigned.
    EXPECT_EQ(back["big"].getType(), Value::Type::UNSIGNED);
    EXPECT_EQ(back["real"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(back["real"].asDouble(), 0.1); // written exactly
    EXPECT_EQ(back["yes"].getType(), Value::Type::BOOLEAN);
    ValueMap single{{"float", Value(2.5f)}};
    ASSERT_TRUE(files->writeToFile(single, path("float.plist")));
    EXPECT_EQ(files->getValueMapFromFile(path("float.plist"))["float"].asFloat(),
              2.5f); // read back as a double
    EXPECT_EQ(back["nested"].asValueMap()["ไทย"].asString(), "ภาษาไทย");

    std::string text = readFile("map.plist");
    // rfind at position 0 tests that the file starts with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"),
              std::string::npos);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);

    const ValueVector vector{Value("a"), Value(3), Value(map)};
    ASSERT_TRUE(files->writeValueVectorToFile(vector, path("vector.plist")));
    EXPECT_EQ(Value(files->getValueVectorFromFile(path("vector.plist"))), Value(vector));
    EXPECT_TRUE(files->getValueMapFromFile(path("vector.plist")).empty()); // an array is not a map
}

TEST_F(PlistTest, DictionaryFileKeepsOrderAndLoadsScalarsAsStrings) {
    auto* list = __Array::create();
    list->addObject(__String::create("x"));
    list->addObject(__Integer::create(5));
    auto* inner = __Dictionary::create();
    inner->setObject(__Bool::create(false), "flag");
    auto* dict = __Dictionary::create();
    dict->setObject(__String::create("ไทย 中文"), "zeta");
    dict->setObject(__Integer::create(12), "alpha");
    dict->setObject(__Double::create(0.5), "mid");
    dict->setObject(__Float::create(1.25f), "float");
    dict->setObject(list, "list");
    dict->setObject(inner, "inner");
    // An object of no plist type is skipped on writing, so its key is absent from the keys read
    // back.
    dict->setObject(TrackedRef::create(), "unwritable");
    ASSERT_TRUE(dict->writeToFile(path("dict.plist").c_str()));

    __Dictionary* back = __Dictionary::createWithContentsOfFile(path("dict.plist").c_str());
    ASSERT_NE(back, nullptr);
    std::vector<std::string> keys;
    DictElement* element = nullptr;
    CCDICT_FOREACH(back, element) {
        keys.push_back(element->getStrKey());
    }
    // Keys come back in insertion order, not sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "float", "list", "inner"}));
    EXPECT_STREQ(back->valueForKey("zeta")->getCString(), "ไทย 中文");
    // Integers load as __String, so the value is the text 12.
    EXPECT_STREQ(back->valueForKey("alpha")->getCString(), "12");
    EXPECT_DOUBLE_EQ(back->valueForKey("mid")->doubleValue(), 0.5);
    EXPECT_FLOAT_EQ(back->valueForKey("float")->floatValue(), 1.25f);
    auto* backList = dynamic_cast<__Array*>(back->objectForKey("list"));
    ASSERT_NE(backList, nullptr);
    // Numbers inside arrays load as strings too.
    EXPECT_STREQ(static_cast<__String*>(backList->getObjectAtIndex(1))->getCString(), "5");
    auto* backInner = dynamic_cast<__Dictionary*>(back->objectForKey("inner"));
    ASSERT_NE(backInner, nullptr);
    EXPECT_FALSE(backInner->valueForKey("flag")->boolValue());

    auto* ints = __Dictionary::create();
    // An integer key is written as text, so it is looked up as the string 7.
    ints->setObject(__String::create("seven"), 7);
    ASSERT_TRUE(ints->writeToFile(path("ints.plist").c_str()));
    EXPECT_STREQ(
        __Dictionary::createWithContentsOfFile(path("ints.plist").c_str())->valueForKey("7")->getCString(),
        "seven");
}

TEST_F(PlistTest, ResourcePlistsAreFoundThroughTheSearchPaths) {
    writeFile("res/Sub/conf.plist", "<plist version=\"1.0\"><dict><key>price</key><integer>30</integer>"
                                    "<key>when</key><date>2024-01-02T03:04:05Z</date>"
                                    "<key>blob</key><data>\n  SGVs\n  bG8=\n</data></dict></plist>");
    writeFile("res/arr.plist", "<plist><array><string>a</string><dict/><integer>2</integer></array></plist>");
    FileUtils::getInstance()->setDefaultResourceRootPath(path("res"));
    FileUtils::getInstance()->setSearchPaths({"Sub"});

    __Dictionary* conf = __Dictionary::createWithContentsOfFile("conf.plist");
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(conf->valueForKey("price")->intValue(), 30);
    // Date elements keep their text unchanged.
    EXPECT_STREQ(conf->valueForKey("when")->getCString(), "2024-01-02T03:04:05Z");
    // The data element's text loads as a string with its line breaks and indentation removed.
    EXPECT_STREQ(conf->valueForKey("blob")->getCString(), "SGVsbG8=");

    __Array* arr = __Array::createWithContentsOfFile("arr.plist");
    // The empty dict still counts as an element, giving three.
    ASSERT_EQ(arr->count(), 3);
    EXPECT_STREQ(static_cast<__String*>(arr->getObjectAtIndex(2))->getCString(), "2");
    // Read as a ValueVector, the same empty dict is typed as a map.
    EXPECT_EQ(FileUtils::getInstance()->getValueVectorFromFile("arr.plist")[1].getType(), Value::Type::MAP);
    // A name that no search path resolves gives nullptr rather than an empty dictionary.
    EXPECT_EQ(__Dictionary::createWithContentsOfFile("missing.plist"), nullptr);
}

TEST_F(PlistTest, MalformedDocumentsReadAsNothing) {
    std::string nested;
    for (int i = 0; i < 300; ++i)
        nested += "<array>";
    // Cases: empty input, non-XML text, a truncated document, a key without a value, a value
    // without a key, an unknown element, a root that is neither dict nor array, an empty plist and
    // a missing closing tag.
    const char* cases[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><string>b</str",
        "<plist><dict><key>lonely</key></dict></plist>",
        "<plist><dict><string>no key</string><string>x</string></dict></plist>",
        "<plist><dict><key>a</key><unknown/></dict></plist>",
        "<plist><string>just a string</string></plist>",
        "<plist></plist>",
        "<plist><dict><key>a</key><integer>1</integer></dict>",
    };
    auto* files = FileUtils::getInstance();
    int index = 0;
    // Each case goes through the in-memory reader and, written to its own file, through both file
    // readers.
    for (const std::string text : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(files->getValueMapFromData(text.data(), static_cast<int>(text.size())).empty());
        std::string name = "bad" + std::to_string(index++) + ".plist";
        writeFile(name, text);
        EXPECT_EQ(__Dictionary::createWithContentsOfFile(path(name).c_str()), nullptr);
        EXPECT_TRUE(files->getValueVectorFromFile(path(name)).empty());
    }
    // Three hundred nested arrays with no closing tags must also read as empty.
    writeFile("deep.plist", "<plist>" + nested + "</plist>");
    EXPECT_TRUE(files->getValueVectorFromFile(path("deep.plist")).empty());
}

TEST_F(PlistTest, FailedWritesLeaveTheOldFileIntact) {
    auto* files = FileUtils::getInstance();
    ValueMap old;
    old["v"] = Value("old");
    // Writing into a folder that does not exist yet fails.
    ASSERT_TRUE(files->writeToFile(old, path("save/userdata.bin")) == false); // no such folder yet
    ASSERT_TRUE(files->createDirectory(path("save")));
    ASSERT_TRUE(files->writeToFile(old, path("save/userdata.bin")));
    const std::string before = readFile("save/userdata.bin");

    // The target is a folder: the rename fails and the folder keeps its contents.
    writeFile("save/folder.plist/inside.txt", "keep");
    // The write fails because the target name is taken by a folder.
    EXPECT_FALSE(files->writeToFile(old, path("save/folder.plist")));
    EXPECT_EQ(readFile("save/folder.plist/inside.txt"), "keep");

    // The disk refuses the data half way (file-size limit): the old save stays whole.
    ValueMap big;
    // 64 KiB of text, far past the 4096-byte limit set below.
    big["v"] = Value(std::string(64 * 1024, 'x'));
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the process.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered, and the saved limits are put back right after the write.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool written = files->writeToFile(big, path("save/userdata.bin"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    // The limit and the handler are restored before any check, so later writes and the test output
    // are not cut short.
    EXPECT_FALSE(written);
    // The old save is unchanged byte for byte.
    EXPECT_EQ(readFile("save/userdata.bin"), before);

    auto left = filesIn("save");
    std::sort(left.begin(), left.end());
    // Only the folder and the save remain, so no temporary file was left behind.
    EXPECT_EQ(left, (std::vector<std::string>{"folder.plist", "userdata.bin"}));
}

TEST_F(PlistTest, PythonPlistlibReadsOurFilesAndWeReadItsFiles) {
    if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";

    auto* list = __Array::create();
    list->addObject(__String::create("a"));
    list->addObject(__Integer::create(1));
    auto* nested = __Dictionary::create();
    nested->setObject(__String::create("v"), "k");
    auto* dict = __Dictionary::create();
    dict->setObject(__String::create("ไทย 中文 <&>"), "name");
    dict->setObject(__Integer::create(42), "count");
    dict->setObject(__Double::create(0.25), "ratio");
    dict->setObject(__Bool::create(true), "on");
    dict->setObject(list, "list");
    dict->setObject(nested, "nested");
    ASSERT_TRUE(dict->writeToFile(path("ours.plist").c_str()));
    // plistlib keeps the document's key order, so the JSON order shows that the writer kept
    // insertion order; ensure_ascii=False leaves the Thai and Chinese text as is.
    EXPECT_EQ(
        runPython("import json, plistlib, sys\n"
                  "print(json.dumps(plistlib.load(open(sys.argv[1], 'rb')), ensure_ascii=False))\n",
                  path("ours.plist")),
        "{\"name\": \"ไทย 中文 <&>\", \"count\": 42, \"ratio\": 0.25, \"on\": true, \"list\": [\"a\", 1], "
        "\"nested\": {\"k\": \"v\"}}\n");

    // sort_keys=False writes map's keys in the order z, a.
    runPython("import datetime, plistlib, sys\n"
              "value = {'text': 'สวัสดี 你好', 'int': 7, 'real': 1.5, 'flag': False,\n"
              "         'when': datetime.datetime(2024, 5, 6, 7, 8, 9), 'bytes': b'hello',\n"
              "         'list': [1, 'two', {'deep': True}], 'map': {'z': 1, 'a': 2}}\n"
              "plistlib.dump(value, open(sys.argv[1], 'wb'), sort_keys=False)\n",
              path("theirs.plist"));
    __Dictionary* theirs = __Dictionary::createWithContentsOfFile(path("theirs.plist").c_str());
    ASSERT_NE(theirs, nullptr);
    EXPECT_STREQ(theirs->valueForKey("text")->getCString(), "สวัสดี 你好");
    EXPECT_EQ(theirs->valueForKey("int")->intValue(), 7);
    EXPECT_FLOAT_EQ(theirs->valueForKey("real")->floatValue(), 1.5f);
    EXPECT_FALSE(theirs->valueForKey("flag")->boolValue());
    // The date element loads as its text.
    EXPECT_STREQ(theirs->valueForKey("when")->getCString(), "2024-05-06T07:08:09Z");
    // Bytes load as the data element's encoded text, not as the raw bytes.
    EXPECT_STREQ(theirs->valueForKey("bytes")->getCString(), "aGVsbG8=");
    auto* theirList = dynamic_cast<__Array*>(theirs->objectForKey("list"));
    ASSERT_NE(theirList, nullptr);
    auto* deep = dynamic_cast<__Dictionary*>(theirList->getObjectAtIndex(2));
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->valueForKey("deep")->boolValue());
    auto* map = dynamic_cast<__Dictionary*>(theirs->objectForKey("map"));
    ASSERT_NE(map, nullptr);
    // z coming first shows that the loader keeps document order inside nested dictionaries too.
    EXPECT_STREQ(static_cast<__String*>(map->allKeys()->getObjectAtIndex(0))->getCString(), "z");
}
