#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
    // An address whose answer is the given body filled up with spaces to `size` bytes (200).
    std::string paddedUrl(const std::string& body, size_t size) const {
        return url("/padded/" + std::to_string(size) + "/" + base64Url(body));
    }

    // Waits until the server has been asked for the path (its query included), however long a busy
    // machine takes; false when the server cannot be asked. Asks over a plain socket, so it neither
    // uses nor disturbs the client under test.
    bool waitForRequest(const std::string& path) const {
        return answerTo("/arrived/" + base64Url(path)).find("\r\n\r\narrived") != std::string::npos;
    }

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
    // The whole raw answer (status line, headers and body) to a GET, or empty.
    std::string answerTo(const std::string& path) const {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return "";
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = "GET " + path + " HTTP/1.0\r\n\r\n";
            if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
                char buffer[4096];
                for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
                    answer.append(buffer, static_cast<size_t>(got));
            }
        }
        close(fd);
        return answer;
    }

    // Waits for the line however long a busy machine takes: a server that dies closes the pipe.
    static int readPort(int fd) {
        std::string line;
        char c = 0;
        for (;;) {
            const ssize_t got = read(fd, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got != 1 || c == '\n') break;
            line += c;
        }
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

// A port of 127.0.0.1 that nothing listens on: bound once by this process, then closed.
inline int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}
