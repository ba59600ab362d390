#include "ui/program_icon.h"

#include <QImage>

namespace zhidu {

namespace {

// The image reads the built-in pixels where they are; the pixmap takes its own copy.
QPixmap PixmapOf(const IconPixels& each) {
    const QImage image(reinterpret_cast<const uchar*>(each.pixels), each.size, each.size,
                       QImage::Format_ARGB32);
    return QPixmap::fromImage(image);
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const IconPixels* each = kProgramIconPixels; each->size > 0; ++each)
        icon.addPixmap(PixmapOf(*each));
    return icon;
}

// Qt draws an icon from the smallest of its sizes that covers the pixels asked for, or else from
// the largest, and scales it to fit; an icon that holds that size alone is drawn the same.
QPixmap ProgramIconPixmap(QSize size, qreal devicePixelRatio) {
    const QSize pixels = devicePixelRatio > 1.0 ? size * devicePixelRatio : size;
    const int wanted = pixels.width() * pixels.height();
    const IconPixels* chosen = kProgramIconPixels;
    while (chosen[1].size > 0 && chosen->size * chosen->size < wanted)
        ++chosen;
    QIcon icon;
    icon.addPixmap(PixmapOf(*chosen));
    return icon.pixmap(size, devicePixelRatio);
}

} // namespace zhidu
