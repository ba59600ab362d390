// The browser module: a QWebEngineView whose pages never open a window of their own.
#include "ui/browser_view.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace zhidu {
namespace {

class RedirectingPage : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    QWebEnginePage* createWindow(WebWindowType) override { return RedirectNewWindow(); }

  private:
    // A page asking for a new window (a link with a target, a script's window.open) gets this
    // page back, so the engine loads the new page here and no second window ever opens.
    QWebEnginePage* RedirectNewWindow() { return this; }
};

class WebBrowserView : public QWebEngineView, public BrowserView {
  public:
    explicit WebBrowserView(QWidget* parent) : QWebEngineView(parent) { setPage(new RedirectingPage(this)); }

    QWidget* Widget() override { return this; }
    void Load(const QUrl& address) override { load(address); }
};

} // namespace
} // namespace zhidu

extern "C" Q_DECL_EXPORT zhidu::BrowserView* zhidu_create_browser_view(QWidget* parent) {
    return new zhidu::WebBrowserView(parent);
}
