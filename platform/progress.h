// How far a long loop is. The loop calls Step for every item; the report it was given runs only
// when some tens of milliseconds have passed since the last one, so a loop of a million cheap
// items pays for a few clock reads and a few dozen reports. The window's report shows the share
// done and lets the window paint; the command-line tool gives none.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace zhidu {

class Progress {
  public:
    // `done` is the share of the whole work that is finished, from 0 to 1.
    using Report = std::function<void(double done)>;
    using Clock = std::chrono::steady_clock;

    // No report: Step costs a test and a return.
    Progress() = default;
    explicit Progress(Report report, Clock::duration interval = std::chrono::milliseconds(20));

    // The stretch [from, to) of this progress, for one phase of a longer piece of work.
    Progress Phase(double from, double to) const;

    // Item `done` of `total` (of this phase) is finished.
    void Step(std::size_t done, std::size_t total) const {
        if (shared_ && --shared_->countdown == 0) Check(done, total);
    }
    // For a step that adds nothing to the share done (growing a table, freeing a list): the
    // share last reported is reported again when it is time.
    void Pulse() const {
        if (shared_ && --shared_->countdown == 0) Check(shared_->lastDone, 1, true);
    }
    // The same as Step for a loop that waits for other threads and calls seldom: reads the clock
    // every time.
    void Waited(std::size_t done, std::size_t total) const {
        if (shared_) Check(done, total);
    }

  private:
    struct Shared {
        Report report;
        Clock::duration interval{};
        Clock::time_point last;
        unsigned countdown = 1;
        double lastDone = 0.0; // the share last reported, of the whole work
    };
    // Reads the clock at most once per this many steps.
    static constexpr unsigned kStepsPerClockRead = 256;

    void Check(double done, std::size_t total, bool whole = false) const;

    std::shared_ptr<Shared> shared_;
    double from_ = 0.0;
    double to_ = 1.0;
};

} // namespace zhidu
