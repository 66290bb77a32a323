// The kelvor command: starts the game in libexec/ beside it with its quit signals held back. The
// game's hundred-odd shared libraries take tens of milliseconds to load before any of its code
// runs, and a SIGINT, SIGTERM or SIGHUP in that time would end it by the signal's default action,
// unsaved. A held signal stays pending across exec, and the game takes it as soon as its handlers
// are in place. Only the C library is used, so this program itself starts at once.
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kGame = "libexec/kelvor";

// The game's path beside this program's, or false when it does not fit.
bool gamePath(char (&path)[PATH_MAX]) {
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash || (slash + 1 - path) + std::strlen(kGame) >= sizeof path) return false;
    std::strcpy(slash + 1, kGame);
    return true;
}

} // namespace

int main(int, char** argv) {
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGHUP);
    sigprocmask(SIG_BLOCK, &quit, nullptr);

    char path[PATH_MAX];
    if (!gamePath(path)) {
        std::fputs("kelvor: cannot find the game beside this program\n", stderr);
        return 127;
    }
    ::execv(path, argv);
    std::fprintf(stderr, "kelvor: cannot start %s: %s\n", path, std::strerror(errno));
    return 127;
}
