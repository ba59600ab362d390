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

    // Loads `address`; the first call creates the web view.
    void SetAddress(const GbkText& address);
    const GbkText& Address() const { return address_; }
    // The web view once created, otherwise nullptr.
    QWidget* View() const;

    // Sets up the web engine's environment (sandbox, software drawing, shared OpenGL contexts);
    // must run before the QApplication is created.
    static void PrepareEngine();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool CreateView();

    GbkText address_;
    BrowserView* view_ = nullptr;
    bool moduleMissing_ = false;
};

} // namespace zhidu
