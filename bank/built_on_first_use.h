// A part of a bank made from its lines on first use (its search keys, its best-match index), then
// kept in step with every edit or dropped by one it cannot follow cheaply. Readers on several
// threads may ask for it at once, the first one making it under a lock; edits need the bank to
// themselves, as for any container. A copy starts without the part and makes its own.
#pragma once

#include <memory>
#include <mutex>

namespace zhidu {

template <class Part> class BuiltOnFirstUse {
  public:
    BuiltOnFirstUse() = default;
    BuiltOnFirstUse(const BuiltOnFirstUse&) {}
    BuiltOnFirstUse(BuiltOnFirstUse&& other) noexcept : part_(std::move(other.part_)) {}
    BuiltOnFirstUse& operator=(const BuiltOnFirstUse&) {
        Reset();
        return *this;
    }
    BuiltOnFirstUse& operator=(BuiltOnFirstUse&& other) noexcept {
        part_ = std::move(other.part_);
        return *this;
    }

    // The part, made by `build` (which returns a std::unique_ptr<Part>) when there is none yet.
    template <class Build> const Part& Get(Build build) const {
        const std::lock_guard lock(building_);
        if (!part_) part_ = build();
        return *part_;
    }
    // The part when it is made, to follow an edit; nullptr otherwise.
    Part* IfBuilt() { return part_.get(); }
    void Reset() { part_.reset(); }

  private:
    mutable std::mutex building_;
    mutable std::unique_ptr<Part> part_;
};

} // namespace zhidu
