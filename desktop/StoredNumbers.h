#pragma once

#include <optional>
#include <string>

#include "cocos2d.h"

// A few numbers that the phone's system or an SDK keeps for the application between runs, in a
// property list of the data folder. Each change is written at once, replacing the file whole. A
// file there that cannot be read (a pipe, a device, a folder or a link to one, no permission) is
// told on standard error and never written over: the numbers then hold for this run only.
class StoredNumbers {
public:
    // path: the property list; empty keeps the numbers for this run only.
    explicit StoredNumbers(std::string path);

    std::optional<int> get(const std::string& key) const;
    void set(const std::string& key, int value);

private:
    std::string _path;
    cocos2d::ValueMap _values;
};
