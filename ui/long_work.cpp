/*
 * Drives the status label for one long command: the first report turns the cursor busy and saves
 * the label's text, each report shows a percentage or the plain processing text and runs pending
 * events, and the destructor restores both.
 */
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
    : statusLabel_(statusLabel), progress_([this](double done) { Report(done); }),
      waiting_([this](double) { Show(texts::kProcessing); }) {
    ++running_;
}

LongWork::~LongWork() {
    --running_;
    if (!busy_) return;
    QApplication::restoreOverrideCursor();
    if (TextOf(statusLabel_) == statusShown_) SetText(statusLabel_, statusBefore_);
}

void LongWork::Report(double done) {
    // Flooring and the cap at 99 keep 100% from showing while work runs; for example 0.996 shows
    // 99.
    const int percent = std::clamp(static_cast<int>(std::floor(done * 100.0)), 0, 99);
    Show(JoinTexts({texts::kProcessing, IntToText(percent), "%"}));
}

void LongWork::Show(std::string_view status) {
    if (!busy_) {
        busy_ = true;
        statusBefore_ = TextOf(statusLabel_);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    statusShown_ = status;
    SetText(statusLabel_, statusShown_);
    ProcessEvents();
}

} // namespace zhidu
