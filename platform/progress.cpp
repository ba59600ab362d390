#include "platform/progress.h"

namespace zhidu {

Progress::Progress(Report report, Clock::duration interval) : shared_(std::make_shared<Shared>()) {
    shared_->report = std::move(report);
    shared_->interval = interval;
    shared_->last = Clock::now();
}

Progress Progress::Phase(double from, double to) const {
    Progress phase = *this;
    phase.from_ = from_ + (to_ - from_) * from;
    phase.to_ = from_ + (to_ - from_) * to;
    return phase;
}

// `done` of `total` items of this phase, or with `whole` already the share of the whole work.
void Progress::Check(double done, std::size_t total, bool whole) const {
    shared_->countdown = kStepsPerClockRead;
    const Clock::time_point now = Clock::now();
    if (now - shared_->last < shared_->interval) return;
    const double share = total == 0 ? 1.0 : done / static_cast<double>(total);
    shared_->lastDone = whole ? done : from_ + (to_ - from_) * share;
    shared_->report(shared_->lastDone);
    // The report itself may take a while (painting); the interval counts from its end.
    shared_->last = Clock::now();
}

} // namespace zhidu
