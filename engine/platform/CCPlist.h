#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/CCValue.h"

NS_CC_BEGIN

class Ref;

// XML property lists, kept in document order so that dictionaries read and write in the order of their
// entries. Used by FileUtils and the old containers; not part of the engine's public API.
namespace plist {

struct Node {
    enum class Kind { Scalar, Dict, Array };
    struct Entry;

    Kind kind = Kind::Scalar;
    Value scalar;
    std::vector<Entry> entries; // Dict
    std::vector<Node> items;    // Array
};

struct Node::Entry {
    std::string key;
    Node value;
};

// The document's root container; nothing when the text is not a well-formed property list.
std::optional<Node> parse(const char* text, size_t size);
// The whole document: XML declaration, DOCTYPE and the <plist> element around the root.
std::string serialize(const Node& root);

// A resource or file found through FileUtils; nothing when it is missing or malformed (with a message).
std::optional<Node> load(const std::string& filename);
// Atomic write of the whole document.
bool save(const Node& root, const std::string& fullPath);

// Conversions between the tree and the engine's value and object forms.
Value toValue(const Node& node);
// Scalars become __String, as the engine's dictionary loader makes them. Returns a new reference.
Ref* toObject(const Node& node);
// Values and objects the format cannot hold (null values, other classes) are left out.
std::optional<Node> fromValue(const Value& value);
std::optional<Node> fromObject(const Ref* object);

} // namespace plist

NS_CC_END
