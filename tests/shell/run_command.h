#pragma once

#include <cstdio>
#include <string>

struct Outcome {
    int status;
    std::string output;
};

// Runs a command through the shell with its standard error joined to its output.
inline Outcome run(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    Outcome result{-1, {}};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}
