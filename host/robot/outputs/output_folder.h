// A check's output folder, replaced whole or left as it was. The files are
// written into a folder of their own inside it (DIR/.stats-robot-new-XXXXXX,
// on the same file system, so that each rename is atomic) and put in place
// only at the end: the fresh ubn/ exchanged with the old one whole, each
// file renamed over its earlier self. A check that fails or is stopped
// removes its folder and leaves DIR as it was; the folder of one killed
// outright is removed by the next check into DIR. Nothing else in DIR is
// touched.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace stats::robot {

// Thrown at a safe point of the work once SIGINT or SIGTERM asked it to stop.
class WorkInterrupted : public std::runtime_error {
  public:
    explicit WorkInterrupted(int signal);
    int Signal() const { return signal_; }

  private:
    int signal_;
};

// From now on the first SIGINT or SIGTERM asks the work to stop at its next
// safe point; a second one ends the program at once (the next check into
// the folder then removes what it left).
void StopAtSafePointsOnSignals();
// The signal that asked to stop; 0 while none did.
int StopSignal();
// A safe point: throws WorkInterrupted when a stop was asked.
void StopIfAsked();
// The last safe point, every file written and nothing published: the same.
// For the tests, with STATS_ROBOT_TEST_PAUSE_FILE set, it first creates that
// file and waits there (a minute at most) for a signal, so that a test stops
// or kills a check in the middle, when it would do the most harm.
void LastSafePoint();

class OutputFolder {
  public:
    // Creates DIR when missing, takes it for this check (a second check
    // into the same folder meanwhile is refused), removes what killed
    // checks left in it, and makes the folder the files are written into.
    // Throws std::runtime_error naming the folder and the reason.
    explicit OutputFolder(const std::string& dir);
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    // Unless put in place: removes the files written, and DIR itself when
    // this check created it.
    ~OutputFolder();

    // Where the outputs are written, as they are to stand in DIR.
    const std::filesystem::path& Staging() const { return staging_; }

    // Puts every file and folder written into Staging() in place in DIR:
    // ubn/ exchanged whole with the earlier one, the files renamed over the
    // earlier ones, results.html last. Throws std::runtime_error when a
    // rename fails.
    void PutInPlace();

  private:
    std::filesystem::path dir_;
    std::filesystem::path staging_;
    int lock_ = -1;        // DIR open and locked while the check writes
    bool created_ = false; // DIR did not exist before
    bool placed_ = false;
};

} // namespace stats::robot
