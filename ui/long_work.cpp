#include "ui/long_work.h"

#include "platform/controls.h"
#include "texts/window_texts.h"
#include "ui/control_widgets.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace zhidu {

LongWork::LongWork(QLabel* statusLabel)
    : statusLabel_(statusLabel), progress_([this](double done) { Report(done); }) {
    ++running_;
}

LongWork::~LongWork() {
    --running_;
    if (!busy_) return;
    QApplication::restoreOverrideCursor();
    if (TextOf(statusLabel_) == statusShown_) SetText(statusLabel_, statusBefore_);
}

void LongWork::Report(double done) {
    if (!busy_) {
        busy_ = true;
        statusBefore_ = TextOf(statusLabel_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const int percent = std::clamp(static_cast<int>(std::floor(done * 100.0)), 0, 99);
    statusShown_ = JoinTexts({texts::kProcessing, IntToText(percent), "%"});
    SetText(statusLabel_, statusShown_);
    ProcessEvents();
}

} // namespace zhidu
