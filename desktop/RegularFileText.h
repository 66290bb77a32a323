#pragma once

#include <cstddef>
#include <string>

// The whole text of a file that must be a regular one, read without blocking: a pipe or a device
// put in its place is refused at once instead of holding the start, and a file longer than the
// largest asked for is not read to its end.
struct RegularFileText {
    enum class Outcome { READ, MISSING, FOLDER, NOT_REGULAR, TOO_LARGE, FAILED };

    Outcome outcome = Outcome::FAILED;
    std::string text;
    // Why, when FAILED.
    std::string error;
};

RegularFileText readRegularFile(const std::string& path, size_t largest);
