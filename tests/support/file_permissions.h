#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

// File permissions stop every player, but not the superuser (as whom CI runs): its powers to read,
// write and search any file and to act as the owner of any override them. A part of a test that
// needs permissions to hold runs where they do: on the test's own thread for any other user, and
// for the superuser on a thread that has given those powers up for good, it and every thread and
// program it starts. That thread stays the same user, so it reaches every file the test reaches,
// wherever the build lies (another user could not enter a build inside a private folder).
namespace file_permissions {

inline constexpr int kOverridingPowers[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// The calling thread's sets of powers (effective, permitted, inheritable), read or written.
inline bool powerSets(__user_cap_data_struct (&sets)[_LINUX_CAPABILITY_U32S_3], bool write) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(write ? SYS_capset : SYS_capget, &header, sets) == 0;
}

// Whether the calling thread, or a program it starts as the superuser, can override permissions.
inline bool canOverride() {
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (!powerSets(sets, false)) return true;
    for (const int power : kOverridingPowers) {
        if (sets[CAP_TO_INDEX(power)].effective & CAP_TO_MASK(power)) return true;
        if (::geteuid() == 0 && ::prctl(PR_CAPBSET_READ, power) == 1) return true;
    }
    return false;
}

// Gives the powers up on the calling thread and for everything it starts: "" or why it cannot.
inline std::string giveUpOverridingPowers() {
    for (const int power : kOverridingPowers) {
        if (::prctl(PR_CAPBSET_DROP, power) != 0)
            return std::string("the superuser cannot give up its power over file permissions here: ") +
                   std::strerror(errno);
    }
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (!powerSets(sets, false)) return std::string("its powers cannot be read: ") + std::strerror(errno);
    for (const int power : kOverridingPowers) {
        __user_cap_data_struct& set = sets[CAP_TO_INDEX(power)];
        set.effective &= ~CAP_TO_MASK(power);
        set.permitted &= ~CAP_TO_MASK(power);
        set.inheritable &= ~CAP_TO_MASK(power);
    }
    if (!powerSets(sets, true)) return std::string("its powers cannot be set: ") + std::strerror(errno);
    return "";
}

} // namespace file_permissions

// Runs the part of a test where file permissions hold; its failures are the test's. Where that
// cannot be, the test is skipped with the reason.
inline void whereFilePermissionsHold(const std::function<void()>& part) {
    if (!file_permissions::canOverride()) {
        part();
        return;
    }
    std::string problem;
    std::thread bound([&] {
        problem = file_permissions::giveUpOverridingPowers();
        if (problem.empty()) part();
    });
    bound.join();
    if (!problem.empty()) GTEST_SKIP() << problem;
}
