/*
 * Checks QVCoder, the keyed store that QVCoding records encode into and decode from, and the JSON
 * path around it. A record is stored as a wrapper object whose "CodingClass" is "QVCoder" and
 * whose "CodingValue" holds its fields; encodeDictionary, encodeArray and encodeObject turn a tree
 * of engine values and records into such wrappers, QVJSON writes and parses the text, and
 * decodeDictionary turns the parsed wrappers back into coders. A record's decode reads each key
 * with a default, and the coder notes damage on the way (values present but of the wrong kind, out
 * of range, or over a count limit), which findDamage reports with paths under a given root name.
 * The key-path helpers are tested at the end.
 */
#include <gtest/gtest.h>

#include "quoveras/coding/QVCoder.h"
#include "quoveras/coding/QVCoding.h"
#include "quoveras/json/QVJSON.h"
#include "quoveras/json_support.h"

USING_NS_CC;
using jsontest::dump;
using quoveras::QVCoder;
using quoveras::QVNumber;

namespace {

// A record with a field of every kind, an optional nested record and a list of records.
class Cat : public quoveras::QVCoding {
public:
    // The cat is autoreleased, so callers hold it only as long as the current pool unless they
    // retain it.
    static Cat* create() {
        auto* cat = new Cat();
        cat->autorelease();
        return cat;
    }
    // The three object fields are owned through replace; CC_SAFE_RELEASE skips the ones still
    // null.
    ~Cat() override {
        CC_SAFE_RELEASE(name);
        CC_SAFE_RELEASE(friendCat);
        CC_SAFE_RELEASE(kittens);
    }

    void encode(QVCoder* coder) override {
        coder->encodeFloatForKey(size, "size");
        coder->encodeDoubleForKey(bornAt, "bornAt");
        coder->encodeIntForKey(colour, "colour");
        coder->encodeBoolForKey(asleep, "asleep");
        // A null name, friend or kittens writes no key at all, as the stored form of the friend
        // and kittens shows.
        coder->encodeStringForKey(name, "name");
        coder->encodeObjectForKey(friendCat, "friend");
        coder->encodeArrayForKey(kittens, "kittens");
    }

    void decode(QVCoder* coder) override {
        // Every default matches the field's initial value, so a key missing from the coder leaves
        // a fresh Cat as it was made.
        size = coder->decodeFloatForKey("size", 1.0f);
        bornAt = coder->decodeDoubleForKey("bornAt", -1.0);
        colour = coder->decodeIntForKey("colour", 1);
        asleep = coder->decodeBoolForKey("asleep", true);
        // The friend in the round trip had no name saved, so it comes back as "nameless".
        setName(coder->decodeStringForKey("name", __String::create("nameless")));
        // The friend is only replaced when the key holds a record; otherwise it stays as it was.
        if (QVCoder* friendCoder = coder->decodeCoderForKey("friend")) {
            Cat* decoded = Cat::create();
            decoded->decode(friendCoder);
            setFriend(decoded);
        }
        // The kittens are only replaced when the key holds a list; each entry is decoded into its
        // own new Cat in list order.
        if (auto list = coder->decodeCoderArrayForKey("kittens")) {
            auto* decoded = __Array::create();
            for (QVCoder* kittenCoder : *list) {
                Cat* kitten = Cat::create();
                kitten->decode(kittenCoder);
                decoded->addObject(kitten);
            }
            setKittens(decoded);
        }
    }

    void setName(__String* value) { replace(name, value); }
    void setFriend(Cat* value) { replace(friendCat, value); }
    void setKittens(__Array* value) { replace(kittens, value); }

    float size = 1.0f;
    double bornAt = -1.0;
    int colour = 1;
    bool asleep = true;
    __String* name = nullptr;
    Cat* friendCat = nullptr;
    __Array* kittens = nullptr;

private:
    // The new value is retained before the old one is released, so assigning the object a field
    // already holds cannot free it.
    template <typename T> static void replace(T*& field, T* value) {
        CC_SAFE_RETAIN(value);
        CC_SAFE_RELEASE(field);
        field = value;
    }
};

// Encodes nothing, so it comes out as a wrapper with an empty "CodingValue".
class Silent : public quoveras::QVCoding {
public:
    void encode(QVCoder*) override {}
    void decode(QVCoder*) override {}
};

Cat* sampleCat() {
    Cat* cat = Cat::create();
    cat->size = 2.75f;
    // The .25 fraction needs double precision, so a round trip through float would show up.
    cat->bornAt = 1767225600.25;
    cat->colour = 4;
    cat->asleep = false;
    // A name with non-ASCII bytes, quotes, a slash and a newline, to check the JSON writer's
    // escaping.
    cat->setName(__String::create("Mi\xc3\xa9 \"the\"/cat\n"));
    Cat* other = Cat::create();
    other->colour = 5;
    cat->setFriend(other);
    auto* kittens = __Array::create();
    for (int colour = 2; colour <= 3; ++colour) {
        Cat* kitten = Cat::create();
        kitten->colour = colour;
        kittens->addObject(kitten);
    }
    cat->setKittens(kittens);
    return cat;
}

// A coder on the fields given as JSON text, wrappers turned into coders as a load does.
QVCoder* coderOf(const std::string& fields) {
    // A parse result that is not a dictionary fails the test through the EXPECT, and the null cast
    // result is then passed on as it is.
    auto* parsed = dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(fields.c_str()));
    EXPECT_NE(parsed, nullptr) << fields;
    return QVCoder::create(QVCoder::decodeDictionary(parsed));
}

// Wraps the given fields as a stored record, the same form encodeObject gives.
std::string wrapped(const std::string& fields) {
    return R"({"CodingClass":"QVCoder","CodingValue":)" + fields + "}";
}

// What the save path does: encode, write JSON, parse it, turn wrappers into coders.
__Dictionary* throughJson(__Dictionary* root) {
    auto* json = quoveras::QVJSON::create();
    __String* text = json->write(QVCoder::encodeDictionary(root));
    EXPECT_NE(text, nullptr);
    // A text that fails to write has already failed the EXPECT above; the call still reads it.
    return QVCoder::decodeDictionary(static_cast<__Dictionary*>(json->parse(text->getCString())));
}

} // namespace

TEST(QVCoder, RecordsRoundTripThroughJson) {
    auto* root = __Dictionary::create();
    root->setObject(sampleCat(), "cat");
    __Dictionary* back = throughJson(root);

    QVCoder* coder = dynamic_cast<QVCoder*>(back->objectForKey("cat"));
    ASSERT_NE(coder, nullptr);
    Cat* cat = Cat::create();
    cat->decode(coder);
    EXPECT_FLOAT_EQ(cat->size, 2.75f);
    EXPECT_DOUBLE_EQ(cat->bornAt, 1767225600.25);
    EXPECT_EQ(cat->colour, 4);
    EXPECT_FALSE(cat->asleep);
    EXPECT_EQ(cat->name->_string, "Mi\xc3\xa9 \"the\"/cat\n");
    ASSERT_NE(cat->friendCat, nullptr);
    EXPECT_EQ(cat->friendCat->colour, 5);
    EXPECT_EQ(cat->friendCat->name->_string, "nameless");
    ASSERT_NE(cat->kittens, nullptr);
    ASSERT_EQ(cat->kittens->count(), 2);
    // Kittens keep their order: the second entry is the one made with colour 3.
    EXPECT_EQ(static_cast<Cat*>(cat->kittens->getObjectAtIndex(1))->colour, 3);
}

TEST(QVCoder, StoredFormIsTheWrapperWithNumbersByKind) {
    auto* root = __Dictionary::create();
    root->setObject(sampleCat(), "cat");
    auto* json = quoveras::QVJSON::create();
    // Floats and doubles are written with six decimals, integers as plain digits and flags as true
    // or false.
    EXPECT_EQ(
        json->write(QVCoder::encodeDictionary(root))->_string,
        "{\"cat\":{\"CodingClass\":\"QVCoder\",\"CodingValue\":{\"size\":2.750000,\"bornAt\":1767225600."
        "250000,"
        "\"colour\":4,\"asleep\":false,\"name\":\"Mi\xc3\xa9 \\\"the\\\"/cat\\n\","
        "\"friend\":{\"CodingClass\":\"QVCoder\",\"CodingValue\":{\"size\":1.000000,\"bornAt\":-1.000000,"
        "\"colour\":5,\"asleep\":true}},"
        "\"kittens\":[{\"CodingClass\":\"QVCoder\",\"CodingValue\":{\"size\":1.000000,\"bornAt\":-1.000000,"
        "\"colour\":2,\"asleep\":true}},{\"CodingClass\":\"QVCoder\",\"CodingValue\":{\"size\":1.000000,"
        "\"bornAt\":-1.000000,\"colour\":3,\"asleep\":true}}]}}}");
}

TEST(QVCoder, MissingOrWrongKindGivesTheDefault) {
    // A coder made on nullptr starts empty and can be written into directly.
    QVCoder* coder = QVCoder::create(nullptr);
    coder->encodeStringForKey(__String::create("text"), "s");
    coder->encodeFloatForKey(2.75f, "f");
    coder->encodeBoolForKey(true, "b");
    coder->getDictionary()->setObject(quoveras::QVNull::create(), "null");

    EXPECT_EQ(coder->decodeIntForKey("missing", 9), 9);
    EXPECT_EQ(coder->decodeIntForKey("missing"), 0);
    EXPECT_EQ(coder->decodeIntForKey("s", 9), 9);
    EXPECT_EQ(coder->decodeIntForKey("null", 9), 9);
    // Reading a key as another kind gives the default, not a conversion; a float key read as a
    // float gives its value.
    EXPECT_EQ(coder->decodeIntForKey("f", 9), 9) << "a fraction is no integer";
    EXPECT_EQ(coder->decodeIntForKey("b", 9), 9) << "a flag is no number";
    EXPECT_DOUBLE_EQ(coder->decodeDoubleForKey("b", 9.0), 9.0);
    EXPECT_FLOAT_EQ(coder->decodeFloatForKey("f", 9.0f), 2.75f);
    EXPECT_EQ(coder->decodeStringForKey("f"), nullptr);
    EXPECT_EQ(coder->decodeDictionaryForKey("s"), nullptr);
    EXPECT_EQ(coder->decodeArrayForKey("s"), nullptr);
    EXPECT_EQ(coder->decodeCoderForKey("s"), nullptr);

    // Encoding nullptr leaves the stored value in place, so "s" still reads "text".
    coder->encodeStringForKey(nullptr, "s");
    coder->encodeObjectForKey(nullptr, "s");
    EXPECT_EQ(coder->decodeStringForKey("s")->_string, "text");
}

// A value the record cannot read is damage at any depth, told with its path; a key only missing
// (an older record) or only unknown (a newer one) is not, both together are a renamed key.
TEST(QVCoder, WhatARecordCannotReadIsDamage) {
    // A full Cat in stored form; with replaces the first match of from, so each case changes one
    // spot.
    const std::string whole = R"({"size":2.5,"bornAt":1.5,"colour":4,"asleep":false,"name":"Tom","friend":)" +
                              wrapped("{}") + R"(,"kittens":[)" + wrapped(R"({"colour":2})") + "]}";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string fields = whole;
        return fields.replace(fields.find(from), from.size(), to);
    };
    struct Case {
        std::string fields;
        std::vector<std::string> damage;
    };
    // A key only added ("tail") is no damage; changing one value's kind or form gives exactly one
    // damage line with its path.
    const Case cases[] = {
        {whole, {}},
        {"{}", {}},
        {with(R"("name":"Tom")", R"("name":"Tom","tail":"long")"), {}},
        {with(R"("colour":4)", R"("colour":"4")"), {R"("cat/colour" is not a number)"}},
        {with(R"("colour":4)", R"("colour":null)"), {R"("cat/colour" is not a number)"}},
        {with(R"("asleep":false)", R"("asleep":"no")"), {R"("cat/asleep" is not a boolean)"}},
        // Numbers are read as written, never by their leading digits, and flags and numbers are
        // different kinds.
        {with(R"("colour":4)", R"("colour":1E00)"), {R"("cat/colour" is not written as an integer)"}},
        {with(R"("colour":4)", R"("colour":4.5)"), {R"("cat/colour" is not written as an integer)"}},
        {with(R"("colour":4)", R"("colour":4294967300)"), {R"("cat/colour" is out of range)"}},
        {with(R"("colour":4)", R"("colour":true)"), {R"("cat/colour" is not a number)"}},
        {with(R"("bornAt":1.5)", R"("bornAt":false)"), {R"("cat/bornAt" is not a number)"}},
        {with(R"("asleep":false)", R"("asleep":0)"), {R"("cat/asleep" is not a boolean)"}},
        {with(R"("name":"Tom")", R"("name":5)"), {R"("cat/name" is not a text)"}},
        {with(R"("CodingClass":"QVCoder","CodingValue":{}})", R"("CodingClass":"Dog","CodingValue":{}})"),
         {R"("cat/friend" is not a record)"}},
        {R"({"kittens":{"a":)" + wrapped("{}") + "}}", {R"("cat/kittens" is not a list)"}},
        {with(R"({"colour":2})", R"({"colour":2}},7,{"CodingClass":"QVCoder","CodingValue":{"colour":"3"})"),
         {R"("cat/kittens" holds entries that are not records (1))",
          R"("cat/kittens/2/colour" is not a number)"}},
        {with(R"("colour":4)", R"("colur":4)"), {R"("cat/colur" is unknown where a known key is missing)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        QVCoder* coder = coderOf(c.fields);
        // Damage is noted while the record decodes, so findDamage can only report it after decode.
        Cat::create()->decode(coder);
        EXPECT_EQ(coder->findDamage("cat"), c.damage);
    }
}

TEST(QVCoder, RangesAndBoundsAreKeptAndWhatLiesOutsideIsDamage) {
    QVCoder* coder = coderOf(R"({"low":-3,"high":12,"inside":5,"far":1e300,"cats":{"a":)" + wrapped("{}") +
                             R"(,"b":)" + wrapped("{}") + R"(,"c":)" + wrapped("{}") + "}}");
    // Out-of-range values are clamped to the nearer bound and noted as damage: -3 becomes 0 and 12
    // becomes 9; a missing key takes the default and is not damage.
    EXPECT_EQ(coder->decodeIntForKey("low", 1, {0, 9}), 0);
    EXPECT_EQ(coder->decodeIntForKey("high", 1, {0, 9}), 9);
    EXPECT_EQ(coder->decodeIntForKey("inside", 1, {0, 9}), 5);
    EXPECT_EQ(coder->decodeIntForKey("missing", 1, {0, 9}), 1);
    EXPECT_DOUBLE_EQ(coder->decodeDoubleForKey("far", 1.0, {0.0, 1e12}), 1e12);
    // The limit is 2: the first two entries, "a" and "b", are kept in order, and the third only
    // adds one damage line for the overflow.
    auto cats = coder->decodeCoderDictionaryForKey("cats", 2);
    ASSERT_TRUE(cats.has_value());
    ASSERT_EQ(cats->size(), 2u);
    EXPECT_EQ((*cats)[1].first, "b");
    (*cats)[1].second->noteDamage("", "is a dog");
    // A missing key gives no value and notes no damage.
    EXPECT_FALSE(coder->decodeCoderDictionaryForKey("missing", 2).has_value());
    EXPECT_EQ(coder->findDamage("r"),
              (std::vector<std::string>{R"("r/low" is out of range)", R"("r/high" is out of range)",
                                        R"("r/far" is out of range)", R"("r/cats" holds more than 2 entries)",
                                        R"("r/cats/b" is a dog)"}));
}

TEST(QVCoder, TreeConversionKeepsOnlyWhatJsonHolds) {
    auto* intKeyed = __Dictionary::create();
    // Integer keys come out as strings in the encoded tree, "3" and "-7".
    intKeyed->setObject(__String::create("three"), static_cast<intptr_t>(3));
    intKeyed->setObject(__Integer::create(-1), static_cast<intptr_t>(-7));

    auto* list = __Array::create();
    list->addObject(__Float::create(0.5f));
    list->addObject(__Double::create(0.5));
    list->addObject(__Bool::create(true));
    list->addObject(new Silent());
    // The array holds its own reference, so the one from new is given up at once.
    list->getLastObject()->release();

    auto* source = __Dictionary::create();
    source->setObject(__Integer::create(5), "n");
    source->setObject(__Double::create(1.0), "d");
    source->setObject(intKeyed, "byNumber");
    source->setObject(list, "list");
    source->setObject(quoveras::QVNull::create(), "null");

    // Records such as Silent become wrappers and QVNull stays null.
    EXPECT_EQ(dump(QVCoder::encodeDictionary(source)),
              "{\"n\":i5,\"byNumber\":{\"3\":\"three\",\"-7\":i-1},"
              "\"list\":[f0.500000,b1,{\"CodingClass\":\"QVCoder\",\"CodingValue\":{}}],\"null\":null}");
    // An absent tree, list or object encodes to an absent result.
    EXPECT_EQ(QVCoder::encodeDictionary(nullptr), nullptr);
    EXPECT_EQ(QVCoder::encodeArray(nullptr), nullptr);
    EXPECT_EQ(QVCoder::encodeObject(nullptr), nullptr);
}

TEST(QVCoder, OnlyTrueWrappersBecomeCoders) {
    auto* json = quoveras::QVJSON::create();
    // Only "empty" is a real wrapper: "other" names another class and "noValue" holds a list, so
    // both must stay dictionaries.
    auto* parsed = static_cast<__Dictionary*>(json->parse(
        "{\"empty\":{\"CodingClass\":\"QVCoder\",\"CodingValue\":{}},"
        "\"other\":{\"CodingClass\":\"Cat\",\"CodingValue\":{}},"
        "\"noValue\":{\"CodingClass\":\"QVCoder\",\"CodingValue\":[]},"
        "\"list\":[{\"CodingClass\":\"QVCoder\",\"CodingValue\":{\"a\":[{\"CodingClass\":\"QVCoder\","
        "\"CodingValue\":{}}]}}]}"));
    __Dictionary* decoded = QVCoder::decodeDictionary(parsed);

    auto* empty = dynamic_cast<QVCoder*>(decoded->objectForKey("empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDictionary()->count(), 0u);
    EXPECT_NE(dynamic_cast<__Dictionary*>(decoded->objectForKey("other")), nullptr);
    EXPECT_NE(dynamic_cast<__Dictionary*>(decoded->objectForKey("noValue")), nullptr);

    // Wrappers are turned into coders at any depth, also inside a list held by a coder.
    auto* list = static_cast<__Array*>(decoded->objectForKey("list"));
    auto* inner = dynamic_cast<QVCoder*>(list->getObjectAtIndex(0));
    ASSERT_NE(inner, nullptr);
    __Array* nestedList = inner->decodeArrayForKey("a");
    ASSERT_NE(nestedList, nullptr);
    EXPECT_NE(dynamic_cast<QVCoder*>(nestedList->getObjectAtIndex(0)), nullptr);
}

TEST(KeyPath, WalksNestedDictionaries) {
    auto* json = quoveras::QVJSON::create();
    Ref* root = json->parse("{\"a\":{\"b\":1,\"s\":\"42\",\"d\":{}},\"top\":7,\"x/y\":3}");
    ASSERT_NE(root, nullptr);
    auto* b = dynamic_cast<QVNumber*>(quoveras::getObjectForKeyPath(root, "a/b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getIntValue(), 1);
    // Empty path segments are skipped, so "/a//b/" finds the same value as "a/b".
    EXPECT_EQ(quoveras::getObjectForKeyPath(root, "/a//b/"), b);
    EXPECT_EQ(quoveras::getObjectForKeyPath(root, "a/b/c"), nullptr);
    EXPECT_EQ(quoveras::getObjectForKeyPath(root, "a/missing"), nullptr);
    // A slash always splits the path, so a key holding a slash cannot be reached.
    EXPECT_EQ(quoveras::getObjectForKeyPath(root, "x/y"), nullptr);
    EXPECT_EQ(quoveras::getObjectForKeyPath(nullptr, "a"), nullptr);
    EXPECT_EQ(quoveras::getObjectForKeyPath(root, nullptr), nullptr);

    EXPECT_EQ(quoveras::getIntForKeyPath(root, "top"), 7);
    // The int getter reads a text of digits as a number, and a dictionary gives the default.
    EXPECT_EQ(quoveras::getIntForKeyPath(root, "a/s"), 42);
    EXPECT_EQ(quoveras::getIntForKeyPath(root, "a/d", 5), 5);
    EXPECT_EQ(quoveras::getIntForKeyPath(root, "nothing", 5), 5);
    EXPECT_EQ(quoveras::getStringForKeyPath(root, "a/s")->_string, "42");
    // The string getter writes a number as text, and a missing key reads as "0".
    EXPECT_EQ(quoveras::getStringForKeyPath(root, "top")->_string, "7");
    EXPECT_EQ(quoveras::getStringForKeyPath(root, "nothing")->_string, "0");
    EXPECT_NE(quoveras::getDictionaryForKeyPath(root, "a/d"), nullptr);
    EXPECT_EQ(quoveras::getDictionaryForKeyPath(root, "top"), nullptr);

    // The helpers also read engine values such as __Integer, not only parsed numbers.
    auto* engineValues = __Dictionary::create();
    engineValues->setObject(__Integer::create(12), "i");
    EXPECT_EQ(quoveras::getIntForKeyPath(engineValues, "i"), 12);
}
