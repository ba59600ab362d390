// One run of a long command. Once the work has lasted a few tens of milliseconds, the cursor
// turns busy, the status label shows 正在处理 with the share done, and the window paints and runs
// its timer in between (ProcessEvents). Keys and clicks wait in the queue until the command
// returns, so no command ever starts inside another. At the end the cursor comes back, and so
// does the status text, unless the command wrote one of its own.
#pragma once

#include "platform/progress.h"
#include "text/gbk_text.h"
#include "text/work_parts.h"
#include "ui/control_widgets.h" // the status label's type, complete where a handler passes it

namespace zhidu {

class LongWork {
  public:
    explicit LongWork(QLabel* statusLabel);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // What the command's loops report to.
    const Progress& Tracker() const { return progress_; }
    // Runs work() on a thread of its own and returns what it returns, while this thread shows
    // 正在处理 alone (the share done is not known) and lets the window paint, as the reports do: for
    // a file read, or written and flushed. Input waits meanwhile, so nothing the work reads changes.
    template <class Work> auto Aside(Work work) const {
        return RunAside(std::move(work), [this] { waiting_.Waited(0, 1); });
    }
    // Whether a long command is working now (the caller then runs inside one of its reports).
    static bool Running() { return running_ > 0; }

  private:
    void Report(double done);
    void Show(std::string_view status);

    static inline int running_ = 0;
    QLabel* statusLabel_;
    Progress progress_;
    Progress waiting_;
    bool busy_ = false;
    GbkText statusBefore_;
    GbkText statusShown_;
};

} // namespace zhidu
