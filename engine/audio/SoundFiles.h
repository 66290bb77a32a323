#pragma once

#include <string>
#include <unordered_set>

namespace CocosDenshion {

// Finds sound files the way the engine finds every resource, and reports each file that cannot be
// used once, so a sound played on every tap does not flood the log.
class SoundFiles {
public:
    // The full path of a resource name, empty when there is no such file (reported).
    std::string resolve(const char* filePath);
    void reportFailure(const std::string& filePath, const char* reason);
    // A file that failed once is not tried again: a broken file would fail on every tap.
    bool hasFailed(const std::string& filePath) const { return _reported.contains(filePath); }
    // Forget earlier failures of this file, so the next attempt reports again.
    void forget(const std::string& filePath) { _reported.erase(filePath); }

private:
    std::unordered_set<std::string> _reported;
};

} // namespace CocosDenshion
