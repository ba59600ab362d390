// The line "zhidu: shown <ns> cpu_us <us>" printed when a window first paints: the wall clock in
// nanoseconds, and the user and system CPU time the process had used by then in microseconds (all
// threads). Start-up measurements and the end-to-end tests wait for it. Header-only, so that the
// minimal window the start-up is compared with prints it the same way without the program's
// libraries.
#pragma once

#include <QEvent>
#include <QObject>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace zhidu {

class ShownMarker : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("zhidu: shown %lld cpu_us %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                        Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime));
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }

  private:
    static long long Microseconds(const timeval& time) {
        return static_cast<long long>(time.tv_sec) * 1000000LL + time.tv_usec;
    }
};

} // namespace zhidu
