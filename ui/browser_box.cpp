#include "ui/browser_box.h"

#include "platform/gbk_codec.h"
#include "ui/browser_view.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace zhidu {

namespace {

// The module sits next to the program in the build tree and in lib/zhidu/ beside bin/ once
// installed; tests find it where the build put it.
CreateBrowserViewFunction ResolveModule() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        programFolder + QStringLiteral("/" ZHIDU_BROWSER_MODULE_NAME),
        programFolder + QStringLiteral("/../lib/zhidu/" ZHIDU_BROWSER_MODULE_NAME),
        QStringLiteral(ZHIDU_BROWSER_MODULE_PATH),
    };
    for (const QString& path : candidates) {
        QLibrary module(path);
        if (auto create = reinterpret_cast<CreateBrowserViewFunction>(module.resolve(kCreateBrowserViewSymbol)))
            return create;
    }
    return nullptr;
}

} // namespace

BrowserBox::BrowserBox(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void BrowserBox::SetAddress(const GbkText& address) {
    address_ = address;
    if (!view_ && !CreateView()) return;
    // The address is ASCII: the search text arrives percent-encoded byte by byte.
    view_->Load(QUrl::fromEncoded(QByteArray::fromStdString(address)));
}

QWidget* BrowserBox::View() const { return view_ ? view_->Widget() : nullptr; }

bool BrowserBox::CreateView() {
    if (moduleMissing_) return false;
    const CreateBrowserViewFunction create = ResolveModule();
    if (!create) {
        moduleMissing_ = true;
        std::fprintf(stderr, "zhidu: the browser module %s cannot be loaded\n", ZHIDU_BROWSER_MODULE_NAME);
        return false;
    }
    view_ = create(this);
    view_->Widget()->setGeometry(rect());
    view_->Widget()->show();
    return true;
}

void BrowserBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (view_) view_->Widget()->setGeometry(rect());
}

void BrowserBox::PrepareEngine() {
    // The engine's sandbox refuses to start as root; everywhere else it stays on.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string chromiumFlags = flags ? flags : "";
    if (chromiumFlags.find("--disable-gpu") == std::string::npos) {
        chromiumFlags += chromiumFlags.empty() ? "--disable-gpu" : " --disable-gpu";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags.c_str(), 1);
    }
    // The engine, loaded later from its module, needs the application to share OpenGL contexts
    // from the start; without it the first page crashes on a real display.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace zhidu
