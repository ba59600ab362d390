// The program's icon, drawn from assets/zhidu_icon.svg in every size a screen up to three times the
// usual pixel density asks for. Its pixels are built into the program (make_icon_pixels.cpp), so
// that start-up decodes no picture and loads no image plugin.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <cstdint>

namespace zhidu {

// One size of the icon: size x size pixels, row by row, as Qt's ARGB32 values.
struct IconPixels {
    int size;
    const std::uint32_t* pixels;
};
// Every size, smallest first, ended by a size of 0.
extern const IconPixels kProgramIconPixels[];

// Every size: Qt picks the one that fits the size asked for and the screen's pixel density.
QIcon ProgramIcon();
// What ProgramIcon().pixmap(size, devicePixelRatio) gives, made from the one size it is drawn from
// instead of all five.
QPixmap ProgramIconPixmap(QSize size, qreal devicePixelRatio);

} // namespace zhidu
