/*
 * Points the Song-style family names at installed serif CJK faces, then makes a CJK face at a
 * fixed pixel size the application's default font.
 */
#include "ui/fonts.h"

#include "platform/gbk_codec.h"
#include "texts/window_texts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace zhidu {

namespace {

constexpr int kGuiFontPixels = 12;

} // namespace

void InstallFonts() {
    const QStringList songFaces = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
                                   QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Sans CJK SC")};
    QFont::insertSubstitutions(GbkToQString(texts::kSongTypeface), songFaces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), songFaces);

    QFont gui = QApplication::font();
    // The former family stays last, so where neither Noto face is installed the controls keep
    // their old font.
    gui.setFamilies(
        {QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans CJK SC"), gui.family()});
    gui.setPixelSize(kGuiFontPixels);
    QApplication::setFont(gui);
}

} // namespace zhidu
