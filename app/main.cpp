// Zhidu, the window program.
#include "bank/bank_store.h"
#include "platform/process.h"
#include "ui/browser_box.h"
#include "ui/fonts.h"
#include "ui/main_window.h"

#include <QApplication>

#include <cstdio>
#include <ctime>

namespace {

// With ZHIDU_SHOWN_MARKER set, the program prints "zhidu: shown <ns>" (the wall clock in
// nanoseconds) when the window first paints, for start-up measurements and the end-to-end test.
class ShownMarker : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("zhidu: shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    zhidu::BrowserBox::PrepareEngine();
    QApplication app(argc, argv);
    zhidu::InstallFonts();
    zhidu::EnterRunDirectory();

    zhidu::BankStore store;
    zhidu::MainWindow window(store);
    ShownMarker marker;
    if (qEnvironmentVariableIsSet("ZHIDU_SHOWN_MARKER")) window.installEventFilter(&marker);
    window.show();
    return QApplication::exec();
}
