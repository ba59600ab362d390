// The preview of an import: what a file of questions would add to the bank, before anything changes.
#pragma once

#include "platform/dialogs.h"

#include <QDialog>

namespace zhidu {

class ImportPreviewDialog : public QDialog {
  public:
    explicit ImportPreviewDialog(const ImportPreview& preview, QWidget* parent = nullptr);
};

} // namespace zhidu
