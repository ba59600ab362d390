// Qt's own texts in Chinese: the buttons of the message boxes, the labels and buttons of the file
// dialog, the edit boxes' context menu. The window's own texts are Chinese whatever the desktop's
// language, so Qt's must be too.
#pragma once

namespace zhidu {

// Call once the QApplication exists. Loads Qt's Simplified Chinese translations (Debian's
// qt6-translations-l10n); false when they are not installed, and Qt then speaks English.
bool InstallQtTranslations();

} // namespace zhidu
