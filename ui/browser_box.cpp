#include "ui/browser_box.h"

#include "platform/program_module.h"
#include "ui/browser_view.h"
#include "ui/engine_sandbox.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace zhidu {

BrowserBox::BrowserBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

bool BrowserBox::SetAddress(const GbkText& address) {
    address_ = address;
    if (!view_ && !CreateView()) return false;
    // The address is ASCII: the search text arrives percent-encoded byte by byte.
    view_->Load(QUrl::fromEncoded(QByteArray::fromStdString(address)));
    return true;
}

QWidget* BrowserBox::View() const {
    return view_ ? view_->Widget() : nullptr;
}

bool BrowserBox::CreateView() {
    if (moduleMissing_) return false;
    ProgramModule module = LoadProgramModule(ZHIDU_BROWSER_MODULE_NAME);
    const auto createView =
        reinterpret_cast<CreateBrowserViewFunction>(module.Find(kCreateBrowserViewSymbol));
    if (!createView) {
        moduleMissing_ = true;
        std::fprintf(stderr, "zhidu: the web view module %s cannot be loaded: %s\n",
                     ZHIDU_BROWSER_MODULE_NAME, module.error.c_str());
        return false;
    }
    view_ = createView(this);
    view_->Widget()->setGeometry(rect());
    view_->Widget()->show();
    return true;
}

void BrowserBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_) view_->Widget()->setGeometry(rect());
}

bool BrowserBox::CanShowPages() {
    return geteuid() != 0;
}

void BrowserBox::PrepareEngine() {
    for (const std::string& removed : RemoveSandboxSwitches())
        std::fprintf(stderr, "zhidu: the web view's sandbox stays on; ignored: %s\n", removed.c_str());
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string chromiumFlags = flags ? flags : "";
    if (chromiumFlags.find("--disable-gpu") == std::string::npos) {
        chromiumFlags += chromiumFlags.empty() ? "--disable-gpu" : " --disable-gpu";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags.c_str(), 1);
    }
    // The view draws its pages in software, as a plain widget. Drawn with OpenGL, its first page
    // would make Qt destroy and create the main window again (a new window id and a blink).
    setenv("QT_QUICK_BACKEND", "software", 1);
    // The engine, loaded later from its module, needs a context shared with the application
    // from the start, or the first page crashes; the window itself never draws with OpenGL, so
    // on X11 that context is made without loading OpenGL, which would cost more start-up time
    // and memory than the whole rest of the program.
    setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace zhidu
