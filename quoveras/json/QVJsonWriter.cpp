/*
 * Serialises a dictionary or array of engine objects into JSON text by recursion. writeValue
 * dispatches on the dynamic type, and the container writers call it for each element. All output
 * goes into one std::string that is passed by reference. Nesting is counted through the base
 * class, which both limits depth and sets the indent of human-readable output. Any unsupported
 * value stops the run with a chain of errors, innermost first.
 */
#include "quoveras/json/QVJsonWriter.h"

#include <cmath>
#include <cstdio>

#include "quoveras/json/QVNull.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace quoveras {

namespace {

template <typename... Args> void appendFormatted(std::string& out, const char* format, Args... args) {
    // The first call only measures. The buffer then grows by one extra byte for the NUL that
    // snprintf writes, and is trimmed back afterwards. Example: "%d" of 42 measures 2, grows by 3
    // and ends 2 longer.
    int length = std::snprintf(nullptr, 0, format, args...);
    size_t start = out.size();
    out.resize(start + static_cast<size_t>(length) + 1);
    std::snprintf(out.data() + start, static_cast<size_t>(length) + 1, format, args...);
    out.resize(start + static_cast<size_t>(length));
}

// "%f" of an infinity or NaN is not JSON, and one such value would make the whole text unreadable.
void appendFixed(std::string& out, double value) {
    if (std::isfinite(value)) {
        appendFormatted(out, "%f", value);
    } else {
        out += "null";
    }
}

// Lets the common case of a plain string be copied in one append instead of byte by byte.
bool needsEscaping(const std::string& text) {
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c < 0x20) return true;
    }
    return false;
}

} // namespace

__String* QVJsonWriter::write(Ref* object) {
    startRun();
    std::string out;
    // Only a dictionary or an array may be the top level, matching what the parser accepts.
    bool isContainer = dynamic_cast<__Dictionary*>(object) || dynamic_cast<__Array*>(object);
    if (!isContainer || !writeValue(object, out)) {
        // Raised both for a bare top-level value and on top of any error from inside the tree.
        addError(kQVJsonErrorFragment, "Not valid type for JSON");
        return nullptr;
    }
    return __String::create(out);
}

bool QVJsonWriter::writeValue(Ref* value, std::string& out) {
    if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) return writeDictionary(dictionary, out);
    if (auto* array = dynamic_cast<__Array*>(value)) return writeArray(array, out);
    if (auto* string = dynamic_cast<__String*>(value)) {
        writeString(string->_string, out);
        return true;
    }
    if (auto* number = dynamic_cast<QVNumber*>(value)) {
        writeNumber(number, out);
        return true;
    }
    if (dynamic_cast<QVNull*>(value)) {
        out += "null";
        return true;
    }
    addError(kQVJsonErrorUnsupported, "JSON serialisation not supported");
    return false;
}

bool QVJsonWriter::writeDictionary(__Dictionary* dictionary, std::string& out) {
    if (!enterContainer()) return false;
    out += '{';
    bool first = true;
    // Walked in place: a list of its keys would cost an object per key on every save.
    DictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element) {
        // The comma goes before every element but the first, so no trailing comma is ever written.
        if (!first) out += ',';
        first = false;
        // The depth has already been raised, so members are indented one level deeper than their
        // brace.
        if (_humanReadable) writeLineBreak(out);
        // A dictionary takes no empty text key: an entry without one has an integer key.
        const std::string key = element->getStrKey();
        if (key.empty()) {
            addError(kQVJsonErrorUnsupported, "JSON object key must be string");
            return false;
        }
        writeString(key, out);
        out += _humanReadable ? " : " : ":";
        if (!writeValue(element->getObject(), out)) {
            std::string message = "Unsupported value for key " + key + " in object";
            addError(kQVJsonErrorUnsupported, message.c_str());
            return false;
        }
    }
    // The depth is lowered before the closing line break, so the brace lines up with its opening
    // line. Example: {"a":1} becomes "{", "  \"a\" : 1", "}" on three lines, while an empty
    // dictionary stays {}.
    leaveContainer();
    if (_humanReadable && !first) writeLineBreak(out);
    out += '}';
    return true;
}

bool QVJsonWriter::writeArray(__Array* array, std::string& out) {
    if (!enterContainer()) return false;
    out += '[';
    bool first = true;
    Ref* element = nullptr;
    CCARRAY_FOREACH(array, element) {
        if (!first) out += ',';
        first = false;
        if (_humanReadable) writeLineBreak(out);
        // Unlike a dictionary, an array adds no error of its own; the element's error is the whole
        // reason.
        if (!writeValue(element, out)) return false;
    }
    leaveContainer();
    if (_humanReadable && !first) writeLineBreak(out);
    out += ']';
    return true;
}

// A number read from text goes back as it was read: its views may have lost a fraction or an
// exponent (1E22 views as the int 1).
void QVJsonWriter::writeNumber(const QVNumber* number, std::string& out) {
    if (!number->getText().empty()) {
        out += number->getText();
        return;
    }
    switch (number->getType()) {
    case QVNumber::kTypeBool:
        out += number->getBoolValue() ? "true" : "false";
        break;
    case QVNumber::kTypeInt:
        // A value created without text is formatted from its stored type: bool as a word, integers
        // exactly, and floats and doubles with six decimals.
        appendFormatted(out, "%d", number->getIntValue());
        break;
    case QVNumber::kTypeLongLong:
        appendFormatted(out, "%lld", number->getLongLongValue());
        break;
    case QVNumber::kTypeFloat:
        appendFixed(out, static_cast<double>(number->getFloatValue()));
        break;
    default:
        appendFixed(out, number->getDoubleValue());
        break;
    }
}

void QVJsonWriter::writeString(const std::string& text, std::string& out) {
    out += '"';
    if (!needsEscaping(text)) {
        out += text;
    } else {
        // Bytes of 0x80 and above go out unchanged, so UTF-8 text passes through as it is.
        for (unsigned char c : text) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    appendFormatted(out, "\\u%04x", static_cast<unsigned>(c));
                } else {
                    out += static_cast<char>(c);
                }
            }
        }
    }
    out += '"';
}

void QVJsonWriter::writeLineBreak(std::string& out) {
    out += '\n';
    // Two spaces per level of the current depth.
    out.append(static_cast<size_t>(2 * depth()), ' ');
}

} // namespace quoveras
