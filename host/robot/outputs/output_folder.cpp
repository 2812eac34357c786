/*
 * Keeps a check's outputs out of the output folder until the check is done. The constructor
 * creates DIR if needed, flock-locks it, removes leftover staging folders and makes a fresh one.
 * The work writes into Staging(), and PutInPlace moves ubn/ and then the files into DIR. The
 * destructor removes the staging folder, and removes DIR too when this object created it and
 * nothing was placed. The signal handler only records the signal in an atomic, which StopIfAsked
 * and LastSafePoint turn into WorkInterrupted at points the work chooses.
 */
#include "host/robot/outputs/output_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace stats::robot {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingPrefix = ".stats-robot-new-";

// 0 while no stop is asked. It is written from a signal handler, hence the lock-free atomic.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

extern "C" void AskToStop(int signal) {
    stopSignal.store(signal);
}

std::string Reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void Fail(const fs::path& path, const std::string& what, int error) {
    throw std::runtime_error(path.string() + ": " + what + ": " + Reason(error));
}

void Rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Fail(to, "cannot put it in place", errno);
    }
}

} // namespace

// Any signal other than SIGTERM is named SIGINT, since only those two are handled.
WorkInterrupted::WorkInterrupted(int signal)
    : std::runtime_error(std::string("interrupted by ") +
                         (signal == SIGTERM ? "SIGTERM" : "SIGINT")),
      signal_(signal) {}

void StopAtSafePointsOnSignals() {
    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a second signal finds the default and ends the program.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() {
    return stopSignal.load();
}

void StopIfAsked() {
    if (const int signal = stopSignal.load(); signal != 0) {
        throw WorkInterrupted(signal);
    }
}

void LastSafePoint() {
    if (const char* pauseFile = std::getenv("STATS_ROBOT_TEST_PAUSE_FILE");
        pauseFile != nullptr && *pauseFile != '\0') {
        if (FILE* file = std::fopen(pauseFile, "w"); file != nullptr) {
            std::fclose(file);
        }
        // At most 6000 waits of 10 ms, about a minute, ended early once a signal is recorded.
        for (int waited = 0; waited < 6000 && stopSignal.load() == 0; ++waited) {
            ::usleep(10000);
        }
    }
    StopIfAsked();
}

OutputFolder::OutputFolder(const std::string& dir) : dir_(dir) {
    std::error_code error;
    // Returns true only when it made the directory, so an existing DIR leaves created_ false
    // without an error.
    created_ = fs::create_directories(dir_, error);
    if (error) {
        throw std::runtime_error(dir + ": cannot create the folder: " + Reason(error.value()));
    }
    // The lock is held on DIR's own descriptor. O_CLOEXEC keeps child programs from inheriting it.
    lock_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0) {
        Fail(dir_, "cannot open the folder", errno);
    }
    // The lock goes with the process: a killed check holds it no longer, so
    // whatever staging folders are found under it are leftovers.
    if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(lock_);
        lock_ = -1;
        // With LOCK_NB, EWOULDBLOCK means another process holds the lock.
        if (reason == EWOULDBLOCK) {
            throw std::runtime_error(dir + ": another check is writing into this folder");
        }
        Fail(dir_, "cannot lock the folder", reason);
    }
    // Holding the lock means no live check owns such a folder. Errors listing or removing them are
    // ignored.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_, error)) {
        if (entry.path().filename().string().rfind(kStagingPrefix, 0) == 0) {
            fs::remove_all(entry.path(), error);
        }
    }
    // mkdtemp replaces XXXXXX with a unique suffix. The prefix lets a later check recognise the
    // folder as a leftover.
    std::string name = (dir_ / kStagingPrefix).string() + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) {
        const int reason = errno;
        ::close(lock_);
        lock_ = -1;
        Fail(dir_, "cannot write into the folder", reason);
    }
    staging_ = name;
}

OutputFolder::~OutputFolder() {
    std::error_code ignored;
    // After PutInPlace the staging folder still holds the old ubn/ (exchanged or moved aside), so
    // it is removed either way.
    if (!staging_.empty()) {
        fs::remove_all(staging_, ignored);
    }
    if (!placed_ && created_) {
        // fs::remove deletes a directory only when it is empty.
        fs::remove(dir_, ignored); // only when empty
    }
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

void OutputFolder::PutInPlace() {
    const fs::path freshUbn = staging_ / "ubn";
    const fs::path ubn = dir_ / "ubn";
    std::error_code error;
    if (fs::exists(freshUbn, error)) {
        // Exchanged in one step, so that the pages are never half old; where
        // the file system cannot, the old moved aside and the fresh in.
        if (::renameat2(AT_FDCWD, freshUbn.c_str(), AT_FDCWD, ubn.c_str(), RENAME_EXCHANGE) != 0) {
            // No ubn/ in DIR yet, so a plain rename does it.
            if (errno == ENOENT) {
                Rename(freshUbn, ubn);
            } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                // Here DIR briefly has no ubn/ between the two renames.
                Rename(ubn, staging_ / "ubn.old");
                Rename(freshUbn, ubn);
            } else {
                Fail(ubn, "cannot put it in place", errno);
            }
        }
    }
    // The files, results.html last: the page a reader opens first links to
    // the rest.
    std::vector<fs::path> files;
    // Only regular files are moved. This iterator throws on error.
    for (const fs::directory_entry& entry : fs::directory_iterator(staging_)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().filename());
        }
    }
    // false sorts before true, so results.html goes last and the rest by name: clocks.csv,
    // ubn.csv, results.html.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return (a == "results.html") < (b == "results.html") ||
               ((a == "results.html") == (b == "results.html") && a < b);
    });
    for (const fs::path& file : files) {
        Rename(staging_ / file, dir_ / file);
    }
    // Set only after every rename succeeded; a throw leaves it false for the destructor.
    placed_ = true;
}

} // namespace stats::robot
