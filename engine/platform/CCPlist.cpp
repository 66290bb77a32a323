/*
 * Reads and writes XML property lists as a tree of Node values, and converts such trees to and
 * from the engine's Value form and its Ref-based containers. Parsing goes through a tinyxml2
 * document: parse finds the root container and readNode recurses through dict, array and scalar
 * elements, keeping dictionary entries in document order. Writing runs the other way, with
 * writeNode emitting elements through PlistPrinter, which escapes carriage returns and
 * whitespace-only text so that a later parse gives back the same strings. load and save join these
 * to FileUtils. Dates and base64 data are read as plain strings.
 */
#include "platform/CCPlist.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/CCArray.h"
#include "base/CCBool.h"
#include "base/CCDictionary.h"
#include "base/CCDouble.h"
#include "base/CCFloat.h"
#include "base/CCInteger.h"
#include "base/CCString.h"
#include "base/ccMacros.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace plist {

namespace {

using tinyxml2::XMLElement;

// GetText gives null for an empty element such as <string/>, so callers get an empty string
// instead and need no null checks.
const char* textOf(const XMLElement* e) {
    const char* text = e->GetText();
    return text ? text : "";
}

// Integers keep the narrowest engine type that holds them; larger ones fall back to a double.
Value integerValue(const char* text) {
    // errno is cleared so that the ERANGE tests below reflect only this strtoll. For example, "42"
    // gives int 42, "3000000000" gives unsigned 3000000000, "-3000000000" gives the double -3e9,
    // and "99999999999999999999" overflows to ERANGE and becomes the double 1e20.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // Text with no leading digits reads as 0. Trailing junk is ignored, so "12abc" reads as 12.
    if (end == text) return Value(0);
    if (errno != ERANGE && v >= INT_MIN && v <= INT_MAX) return Value(static_cast<int>(v));
    if (errno != ERANGE && v > 0 && v <= UINT_MAX) return Value(static_cast<unsigned int>(v));
    return Value(std::strtod(text, nullptr));
}

// Base64 payload with its line breaks and indentation removed.
std::string dataText(const char* text) {
    // The base64 text is not decoded. The stored value is the payload text with all white space
    // dropped, so "QUJD\n  REVG" becomes "QUJDREVG".
    std::string out;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) out += *p;
    return out;
}

bool readNode(const XMLElement* e, Node& out);

// Children are taken in pairs, a <key> followed by its value element. Any failure rejects the
// whole dictionary, and through readNode the whole document.
bool readDict(const XMLElement* e, Node& out) {
    out.kind = Node::Kind::Dict;
    for (const XMLElement* key = e->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const XMLElement* value = key->NextSiblingElement();
        // A non-key element where a key belongs, or a final key with no value after it, fails the
        // parse instead of skipping the entry.
        if (std::strcmp(key->Name(), "key") != 0 || !value) {
            CCLOG("plist: <dict> holds <%s> where a <key> and its value belong", key->Name());
            return false;
        }
        Node child;
        if (!readNode(value, child)) return false;
        // Duplicate keys are all kept, in document order. The key's text is taken as it stands,
        // and an empty <key/> gives "".
        out.entries.push_back({textOf(key), std::move(child)});
        // The loop's increment then steps past the value. For
        // <key>a</key><integer>1</integer><key>b</key>…, the key pointer moves from the first
        // <key> to <integer> here and then on to the second <key>.
        key = value;
    }
    return true;
}

bool readArray(const XMLElement* e, Node& out) {
    out.kind = Node::Kind::Array;
    // Any child that fails makes the whole array fail, with no partial result.
    for (const XMLElement* item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
        Node child;
        if (!readNode(item, child)) return false;
        out.items.push_back(std::move(child));
    }
    return true;
}

// Elements named dict or array recurse, and the rest become scalars. Bad <real> text reads as 0
// through strtod. An element name outside this list fails the parse.
bool readNode(const XMLElement* e, Node& out) {
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) return readDict(e, out);
    if (std::strcmp(name, "array") == 0) return readArray(e, out);
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0)
        out.scalar = Value(textOf(e));
    else if (std::strcmp(name, "data") == 0)
        out.scalar = Value(dataText(textOf(e)));
    else if (std::strcmp(name, "integer") == 0)
        out.scalar = integerValue(textOf(e));
    else if (std::strcmp(name, "real") == 0)
        out.scalar = Value(std::strtod(textOf(e), nullptr));
    else if (std::strcmp(name, "true") == 0)
        out.scalar = Value(true);
    else if (std::strcmp(name, "false") == 0)
        out.scalar = Value(false);
    else {
        CCLOG("plist: unknown element <%s>", name);
        return false;
    }
    return true;
}

// tinyxml2 loses two kinds of text on reading: a carriage return becomes a line feed, and text made only
// of white space vanishes. Writing those as character references keeps every string exact.
class PlistPrinter : public tinyxml2::XMLPrinter {
public:
    // Empty text, or text with any non-whitespace character, goes through the normal escaping
    // path. Whitespace-only text is written as decimal character references, so " \n" becomes
    // "&#32;&#10;". These go to the base Write directly because PushText would turn the '&' into
    // "&amp;".
    void PushExactText(const std::string& text) {
        if (text.empty() || text.find_first_not_of(" \t\n\v\f\r") != std::string::npos) {
            PushText(text.c_str());
            return;
        }
        PushText(""); // closes the start tag and keeps the end tag on the same line
        for (char c : text) {
            char reference[8];
            int length = std::snprintf(reference, sizeof(reference), "&#%d;", c);
            XMLPrinter::Write(reference, static_cast<size_t>(length));
        }
    }

protected:
    // Every byte of output passes through here. Each carriage return is replaced by a reference,
    // so "a\rb" is written as "a", "&#13;" and "b" in three calls.
    void Write(const char* data, size_t size) override {
        size_t start = 0;
        for (size_t i = 0; i < size; ++i) {
            if (data[i] != '\r') continue;
            XMLPrinter::Write(data + start, i - start);
            XMLPrinter::Write("&#13;", 5);
            start = i + 1;
        }
        XMLPrinter::Write(data + start, size - start);
    }
};

// to_chars gives the shortest text that reads back to the same value, so 0.1f prints as "0.1"
// instead of widened double digits. One byte of the buffer is held back for the terminator.
template <class Number> void pushNumber(PlistPrinter& printer, Number v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer) - 1, v);
    *result.ptr = '\0';
    printer.PushText(buffer);
}

// BYTE values are written through asInt as <integer>. Any type not listed, strings included, is
// written as <string> using asString.
void writeScalar(PlistPrinter& printer, const Value& v) {
    switch (v.getType()) {
    case Value::Type::BOOLEAN:
        printer.OpenElement(v.asBool() ? "true" : "false");
        break;
    case Value::Type::BYTE:
    case Value::Type::INTEGER:
        printer.OpenElement("integer");
        printer.PushText(v.asInt());
        break;
    case Value::Type::UNSIGNED:
        printer.OpenElement("integer");
        printer.PushText(v.asUnsignedInt());
        break;
    case Value::Type::FLOAT:
        printer.OpenElement("real");
        pushNumber(printer, v.asFloat());
        break;
    case Value::Type::DOUBLE:
        printer.OpenElement("real");
        pushNumber(printer, v.asDouble());
        break;
    default:
        printer.OpenElement("string");
        printer.PushExactText(v.asString());
        break;
    }
    printer.CloseElement();
}

// Dictionary entries are written as a <key> followed by the child value, in the order they are
// stored, so the parsed order survives a round trip.
void writeNode(PlistPrinter& printer, const Node& node) {
    switch (node.kind) {
    case Node::Kind::Dict:
        printer.OpenElement("dict");
        for (const auto& [key, child] : node.entries) {
            printer.OpenElement("key");
            printer.PushExactText(key);
            printer.CloseElement();
            writeNode(printer, child);
        }
        printer.CloseElement();
        break;
    case Node::Kind::Array:
        printer.OpenElement("array");
        for (const auto& child : node.items)
            writeNode(printer, child);
        printer.CloseElement();
        break;
    case Node::Kind::Scalar:
        writeScalar(printer, node.scalar);
        break;
    }
}

// A scalar node already has kind Scalar by default, so container only sets the kind.
Node container(Node::Kind kind) {
    Node node;
    node.kind = kind;
    return node;
}

Node scalar(Value v) {
    Node node;
    node.scalar = std::move(v);
    return node;
}

} // namespace

// A null pointer or malformed XML is logged with tinyxml2's error text and yields nothing.
std::optional<Node> parse(const char* text, size_t size) {
    tinyxml2::XMLDocument doc;
    if (!text || doc.Parse(text, size) != tinyxml2::XML_SUCCESS) {
        CCLOG("plist: not well-formed XML: %s", doc.ErrorStr());
        return std::nullopt;
    }
    const XMLElement* root = doc.RootElement();
    // The <plist> wrapper is optional. A bare <dict> or <array> root is accepted, but a scalar
    // root is rejected.
    if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || (std::strcmp(root->Name(), "dict") != 0 && std::strcmp(root->Name(), "array") != 0)) {
        CCLOG("plist: the document holds no <dict> or <array>");
        return std::nullopt;
    }
    Node node;
    if (!readNode(root, node)) return std::nullopt;
    return node;
}

std::string serialize(const Node& root) {
    PlistPrinter printer;
    printer.PushDeclaration(R"(xml version="1.0" encoding="UTF-8")");
    printer.PushUnknown(
        R"(DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd")");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    writeNode(printer, root);
    printer.CloseElement();
    // CStrSize counts the terminating nul, which is dropped here.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

// A name that FileUtils cannot resolve returns nothing without a log from here. Only text that
// fails to parse is logged.
std::optional<Node> load(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(filename);
    if (path.empty()) return std::nullopt;
    std::string text = files->getStringFromFile(path);
    auto node = parse(text.data(), text.size());
    if (!node) CCLOG("plist: cannot read %s", path.c_str());
    return node;
}

bool save(const Node& root, const std::string& fullPath) {
    return FileUtils::getInstance()->writeStringToFile(serialize(root), fullPath);
}

// Dictionary entries go into a ValueMap by assignment, so with a duplicate key the later entry
// wins and the earlier one is lost.
Value toValue(const Node& node) {
    switch (node.kind) {
    case Node::Kind::Dict: {
        ValueMap map;
        for (const auto& [key, child] : node.entries)
            map[key] = toValue(child);
        return Value(std::move(map));
    }
    case Node::Kind::Array: {
        ValueVector vector;
        vector.reserve(node.items.size());
        for (const auto& child : node.items)
            vector.push_back(toValue(child));
        return Value(std::move(vector));
    }
    default:
        return node.scalar;
    }
}

// Each child is created with one reference from new. The container retains it, and the release
// hands ownership to the container alone. The caller owns the returned object. Scalars of every
// type become their string form.
Ref* toObject(const Node& node) {
    switch (node.kind) {
    case Node::Kind::Dict: {
        auto* dict = new __Dictionary();
        for (const auto& [key, child] : node.entries) {
            Ref* object = toObject(child);
            dict->setObject(object, key);
            object->release();
        }
        return dict;
    }
    case Node::Kind::Array: {
        auto* array = new __Array();
        array->initWithCapacity(static_cast<ssize_t>(node.items.size()));
        for (const auto& child : node.items) {
            Ref* object = toObject(child);
            array->addObject(object);
            object->release();
        }
        return array;
    }
    default:
        return new __String(node.scalar.asString());
    }
}

// NONE and int-keyed maps yield nothing. Inside a map or vector such children are dropped silently
// and the rest are kept. Dictionary order follows the ValueMap's iteration.
std::optional<Node> fromValue(const Value& value) {
    switch (value.getType()) {
    case Value::Type::NONE:
    case Value::Type::INT_KEY_MAP:
        return std::nullopt;
    case Value::Type::MAP: {
        Node node = container(Node::Kind::Dict);
        for (const auto& [key, child] : value.asValueMap())
            if (auto childNode = fromValue(child)) node.entries.push_back({key, std::move(*childNode)});
        return node;
    }
    case Value::Type::VECTOR: {
        Node node = container(Node::Kind::Array);
        for (const auto& child : value.asValueVector())
            if (auto childNode = fromValue(child)) node.items.push_back(std::move(*childNode));
        return node;
    }
    default:
        return scalar(value);
    }
}

std::optional<Node> fromObject(const Ref* object) {
    if (auto* dict = dynamic_cast<const __Dictionary*>(object)) {
        Node node = container(Node::Kind::Dict);
        DictElement* element = nullptr;
        CCDICT_FOREACH(dict, element) {
            // An integer-keyed dictionary is stored with its keys as text.
            const char* strKey = element->getStrKey();
            // An element with an empty string key is taken as int-keyed, so int key 7 is stored
            // under "7".
            std::string key = *strKey ? strKey : std::to_string(element->getIntKey());
            if (auto child = fromObject(element->getObject()))
                node.entries.push_back({key, std::move(*child)});
        }
        return node;
    }
    if (auto* array = dynamic_cast<const __Array*>(object)) {
        Node node = container(Node::Kind::Array);
        for (Ref* item : *array)
            if (auto child = fromObject(item)) node.items.push_back(std::move(*child));
        return node;
    }
    // Numbers and booleans keep their types here, unlike toObject, which turns all of them into
    // strings.
    if (auto* str = dynamic_cast<const __String*>(object)) return scalar(Value(str->_string));
    if (auto* integer = dynamic_cast<const __Integer*>(object)) return scalar(Value(integer->getValue()));
    if (auto* f = dynamic_cast<const __Float*>(object)) return scalar(Value(f->getValue()));
    if (auto* d = dynamic_cast<const __Double*>(object)) return scalar(Value(d->getValue()));
    if (auto* b = dynamic_cast<const __Bool*>(object)) return scalar(Value(b->getValue()));
    CCLOG("plist: left out an object that a property list cannot hold");
    return std::nullopt;
}

} // namespace plist

NS_CC_END
