/*
 * Keeps whole numbers by name in a value map. The map is read from the file once, at construction,
 * and the whole map is written back after each change. With an empty path, or a file that cannot
 * be read, the numbers live in memory for the run only; a missing file starts empty.
 */
#include "desktop/StoredNumbers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "desktop/RegularFileText.h"

USING_NS_CC;

namespace {

// The file's text, empty when there is no file; false, with the reason, when it cannot be read.
bool readKeptText(const std::string& path, std::string* text, std::string* reason) {
    // With SIZE_MAX as the bound, no size is refused, so TOO_LARGE never comes back here.
    RegularFileText file = readRegularFile(path, std::numeric_limits<size_t>::max());
    switch (file.outcome) {
    case RegularFileText::Outcome::READ:
        *text = std::move(file.text);
        return true;
    case RegularFileText::Outcome::MISSING:
        return true;
    case RegularFileText::Outcome::FOLDER:
        *reason = std::strerror(EISDIR);
        return false;
    case RegularFileText::Outcome::NOT_REGULAR:
        *reason = "not a regular file";
        return false;
    case RegularFileText::Outcome::TOO_LARGE:
    case RegularFileText::Outcome::FAILED:
        break;
    }
    *reason = file.error;
    return false;
}

} // namespace

StoredNumbers::StoredNumbers(std::string path) : _path(std::move(path)) {
    if (_path.empty()) return;
    std::string text, reason;
    if (!readKeptText(_path, &text, &reason)) {
        std::fprintf(stderr,
                     "kelvor: the answers kept in %s cannot be read (%s); they hold for this run only\n",
                     _path.c_str(), reason.c_str());
        // With the path cleared, set() never writes, so a file that could not be read is not
        // replaced by this run's values.
        _path.clear();
        return;
    }
    _values = FileUtils::getInstance()->getValueMapFromData(text.data(), static_cast<int>(text.size()));
}

std::optional<int> StoredNumbers::get(const std::string& key) const {
    auto found = _values.find(key);
    // A key holding a value of any other type counts as absent.
    if (found == _values.end() || found->second.getType() != Value::Type::INTEGER) return std::nullopt;
    return found->second.asInt();
}

void StoredNumbers::set(const std::string& key, int value) {
    // The comparison is equal only when the key is present with this very value; then the file is
    // not written again.
    if (get(key) == value) return;
    _values[key] = Value(value);
    if (!_path.empty()) FileUtils::getInstance()->writeValueMapToFile(_values, _path);
}
