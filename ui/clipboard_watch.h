// The clipboard watch: while it is on, every text that another program puts on the clipboard, the
// same text again included, is handed on at once, on the GUI thread, to be answered with the best match.
#pragma once

#include "text/gbk_text.h"

#include <QMetaObject>
#include <QObject>

#include <functional>

namespace zhidu {

class ClipboardWatch : public QObject {
    Q_OBJECT

  public:
    explicit ClipboardWatch(std::function<void(const GbkText&)> copied, QObject* parent = nullptr);

    // Connects to the clipboard only while on, so that a watch that is off costs nothing.
    void SetOn(bool on);
    bool On() const { return static_cast<bool>(connection_); }

  private:
    void ClipboardChanged();

    std::function<void(const GbkText&)> copied_;
    QMetaObject::Connection connection_;
};

} // namespace zhidu
