// The wall and CPU time of the check's stages, on standard error when asked
// (check --timings), so that where the time goes shows without a profiler.
#pragma once

namespace stats::robot {

// Off until turned on; read by every StageTimer.
void ShowStageTimings(bool on);
bool StageTimingsShown();

// Times a stage from its making to the next stage or its end: one line on
// standard error a stage, "timing <stage> wall S cpu S", the CPU time that of
// every thread of the process. Costs nothing when the timings are off.
class StageTimer {
  public:
    explicit StageTimer(const char* stage);
    ~StageTimer();
    StageTimer(const StageTimer&) = delete;
    StageTimer& operator=(const StageTimer&) = delete;

    // Ends the stage and starts the next (nullptr: none, until the next Next).
    void Next(const char* stage);

  private:
    void Report() const;

    const char* stage_;
    bool on_; // the timings were shown when the timer was made
    double wall_ = 0;
    double cpu_ = 0;
};

} // namespace stats::robot
