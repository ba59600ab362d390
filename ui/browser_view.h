// The web view behind the browser box. It lives in a module of its own that the program loads
// the first time a page is shown: the web engine's libraries cost more start-up time and memory
// than the whole rest of the program.
#pragma once

class QUrl;
class QWidget;

namespace zhidu {

class BrowserView {
  public:
    virtual ~BrowserView() = default;
    // The view's widget, owned by the parent it was created with.
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& address) = 0;
};

// The module's one export: creates the view as a child of `parent`.
using CreateBrowserViewFunction = BrowserView* (*)(QWidget* parent);
inline constexpr char kCreateBrowserViewSymbol[] = "zhidu_create_browser_view";

} // namespace zhidu

// Defined by the module and looked up by name (kCreateBrowserViewSymbol), never linked.
extern "C" zhidu::BrowserView* zhidu_create_browser_view(QWidget* parent);
