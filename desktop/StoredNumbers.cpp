#include "desktop/StoredNumbers.h"

USING_NS_CC;

StoredNumbers::StoredNumbers(std::string path) : _path(std::move(path)) {
    if (!_path.empty() && FileUtils::getInstance()->isFileExist(_path))
        _values = FileUtils::getInstance()->getValueMapFromFile(_path);
}

std::optional<int> StoredNumbers::get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end() || found->second.getType() != Value::Type::INTEGER) return std::nullopt;
    return found->second.asInt();
}

void StoredNumbers::set(const std::string& key, int value) {
    if (get(key) == value) return;
    _values[key] = Value(value);
    if (!_path.empty()) FileUtils::getInstance()->writeValueMapToFile(_values, _path);
}
