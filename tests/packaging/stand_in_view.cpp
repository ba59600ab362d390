// A web view module without the web engine, so that a test can tell which module file the window
// loaded: its view is a plain widget with a name of its own.
#include "ui/browser_view.h"

#include <QWidget>

namespace {

class StandInView : public zhidu::BrowserView {
  public:
    explicit StandInView(QWidget* parent) : widget_(new QWidget(parent)) {
        widget_->setObjectName(QStringLiteral("stand-in view"));
    }
    QWidget* Widget() override { return widget_; }
    void Load(const QUrl&) override {}

  private:
    QWidget* widget_;
};

} // namespace

extern "C" Q_DECL_EXPORT zhidu::BrowserView* zhidu_create_browser_view(QWidget* parent) {
    return new StandInView(parent);
}
