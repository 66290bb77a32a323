#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

// Starts tests/support/http_test_server.py on 127.0.0.1 and a free port; stops it when destroyed.
// The server also ends when its standard input closes, so a test process that dies or leaves
// through _exit leaves no server behind.
class HttpTestServer {
public:
    HttpTestServer() {
        int out[2];
        int in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        std::string script = KELVOR_SOURCE_DIR "/tests/support/http_test_server.py";
        char python[] = "/usr/bin/python3";
        char* argv[] = {python, script.data(), nullptr};
        int failed = posix_spawn(&_pid, python, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        _lifeline = in[1];
        if (failed) {
            close(out[0]);
            stop();
            throw std::runtime_error("cannot start the test HTTP server");
        }
        _port = readPort(out[0]);
        close(out[0]);
        if (_port <= 0) {
            stop();
            throw std::runtime_error("the test HTTP server did not report its port");
        }
    }
    ~HttpTestServer() { stop(); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    // An address whose answer is the given body (200).
    std::string replyUrl(const std::string& body) const { return url("/reply/" + base64Url(body)); }

    // Unpadded URL-safe Base64.
    static std::string base64Url(const std::string& bytes) {
        static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string out;
        unsigned bits = 0;
        int count = 0;
        for (unsigned char c : bytes) {
            bits = (bits << 8) | c;
            count += 8;
            while (count >= 6)
                out += alphabet[(bits >> (count -= 6)) & 63];
        }
        if (count > 0) out += alphabet[(bits << (6 - count)) & 63];
        return out;
    }

private:
    static int readPort(int fd) {
        std::string line;
        char c;
        pollfd ready{fd, POLLIN, 0};
        while (poll(&ready, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line.rfind("PORT ", 0) == 0 ? std::stoi(line.substr(5)) : 0;
    }

    void stop() {
        if (_lifeline >= 0) close(_lifeline);
        _lifeline = -1;
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = 0;
    }

    pid_t _pid = 0;
    int _port = 0;
    int _lifeline = -1;
};
