// Every test program runs without a display or a sound card unless the caller chose drivers, and
// keeps what the game saves by default in a data folder of its own: never in the user's, and never
// in one that another test program running beside it writes too.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class HeadlessEnvironment {
public:
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A process the program starts for a death test keeps its parent's folder.
        if (std::getenv("KELVOR_TEST_DATA_HOME")) return;
        std::string folder = (std::filesystem::temp_directory_path() / "kelvor-data-XXXXXX").string();
        if (!mkdtemp(folder.data())) return;
        _dataHome = folder;
        _owner = getpid();
        setenv("KELVOR_TEST_DATA_HOME", folder.c_str(), 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~HeadlessEnvironment() {
        if (_dataHome.empty() || getpid() != _owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(_dataHome, ignored);
    }
    HeadlessEnvironment(const HeadlessEnvironment&) = delete;
    HeadlessEnvironment& operator=(const HeadlessEnvironment&) = delete;

private:
    std::string _dataHome;
    pid_t _owner = 0;
};

const HeadlessEnvironment headlessEnvironment;

} // namespace
