// Following the question: while on, the remembered screen rectangle is looked at a few times a
// second through a small grey thumbnail of it. Content that changed and then held still is read
// and answered as F3 would, once; content that does not change costs one small grab a look and is
// never read. A countdown or clock on the page is not a change: after a read, the places where
// its timers lay are left out of the comparison, and a read that gives the question answered last
// is not answered again. The watch pauses while one of the program's windows lies over the
// rectangle, while a long command works and while a read is under way.
#pragma once

#include "platform/area_capture.h"
#include "platform/text_recognition.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <string_view>

namespace zhidu {

class ScreenAnswer;

class QuestionFollow : public QObject {
    Q_OBJECT

  public:
    // Between two looks at the rectangle.
    static constexpr int kLookEveryMs = 300;

    // `answer` reads what held still; `status` gets the reason when the watch cannot run.
    QuestionFollow(ScreenAnswer& answer, std::function<void(std::string_view)> status,
                   QObject* parent = nullptr);

    // Where the rectangle's pixels come from; tests supply their own.
    void UseCapture(std::unique_ptr<AreaCapture> capture);
    // Tests look themselves and keep the timer out of the way.
    void UseInterval(int ms) { clock_.setInterval(ms); }

    void SetOn(bool on);
    bool On() const { return clock_.isActive(); }
    // One look at the rectangle; the timer calls it while on.
    void Look();

  private:
    bool Paused(QRect region) const;
    // After a read of `picture`: where its timers lay, and whether it asks anything new.
    bool Read(QSize picture, const Recognition& read);

    ScreenAnswer& answer_;
    std::function<void(std::string_view)> status_;
    std::unique_ptr<AreaCapture> capture_;
    QTimer clock_;
    // The rectangle looked at, the thumbnail of its last look and of what was last read, and for
    // how many looks it has not changed.
    QRect region_;
    QImage last_;
    QImage read_;
    int stillLooks_ = 0;
    // The thumbnail's pixels that the last read's timers cover (non-zero), left out of comparisons.
    QImage timers_;
    // The question and options last answered.
    GbkText answered_;
};

} // namespace zhidu
