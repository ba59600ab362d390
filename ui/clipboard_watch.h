// The clipboard watch: while it is on, every text that another program puts on the clipboard, the
// same text again included, is handed on at once, on the GUI thread, to be answered with the best
// match. Characters that GBK cannot hold are left out of it, as from typed text, and counted. A
// picture copied without text (as screenshot tools copy) is handed on to be read, as a null
// picture when Qt cannot decode it (damaged, or too large to hold).
#pragma once

#include "text/gbk_text.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>

#include <cstddef>
#include <functional>

namespace zhidu {

class ClipboardWatch : public QObject {
    Q_OBJECT

  public:
    // `copied` gets the text and the number of characters left out of it.
    using Copied = std::function<void(const GbkText& text, std::size_t leftOut)>;
    using Pictured = std::function<void(QImage picture)>;
    ClipboardWatch(Copied copied, Pictured pictured, QObject* parent = nullptr);

    // Connects to the clipboard only while on, so that a watch that is off costs nothing.
    void SetOn(bool on);
    bool On() const { return static_cast<bool>(connection_); }

  private:
    void ClipboardChanged();

    Copied copied_;
    Pictured pictured_;
    QMetaObject::Connection connection_;
};

} // namespace zhidu
