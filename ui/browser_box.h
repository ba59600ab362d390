// The browser box: a plain widget that holds the web view's place behind the hit list and
// creates the view the first time an address is set.
#pragma once

#include "text/gbk_text.h"

#include <QWidget>

namespace zhidu {

class BrowserView;

class BrowserBox : public QWidget {
    Q_OBJECT

  public:
    explicit BrowserBox(QWidget* parent = nullptr);

    // Loads `address`; the first call creates the web view. False when the web view module cannot
    // be loaded (its reason goes to the error stream).
    bool SetAddress(const GbkText& address);
    const GbkText& Address() const { return address_; }
    // The web view once created, otherwise nullptr.
    QWidget* View() const;

    // Sets up the web engine's environment (pages drawn in software, no GPU); must run
    // before the QApplication is created. The engine's sandbox always stays on: whatever in the
    // environment would switch it off is removed, and said so on the error stream.
    static void PrepareEngine();
    // False when running as root: the sandbox that pages render in cannot start for root, and
    // pages are never shown without it.
    static bool CanShowPages();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool CreateView();

    GbkText address_;
    BrowserView* view_ = nullptr;
    bool moduleMissing_ = false;
};

} // namespace zhidu
