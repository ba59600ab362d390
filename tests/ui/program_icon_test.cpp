// The icon built into the program: the pictures it is drawn from, pixel for pixel, and the picture
// box's pixmap made from one size as the whole icon would draw it.
#include "tests/support/qt_app.h"
#include "ui/program_icon.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>

namespace zhidu {
namespace {

TEST(ProgramIcon, HoldsEachPictureOfTheAssetsPixelForPixel) {
    int sizes = 0;
    for (const IconPixels* each = kProgramIconPixels; each->size > 0; ++each, ++sizes) {
        QImage picture = QImage(QStringLiteral(ZHIDU_ASSETS "/zhidu_%1.png").arg(each->size))
                             .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(each->size, each->size));
        picture.setColorSpace({}); // the file's colour space tag: no pixel of the window depends on it
        const QImage built(reinterpret_cast<const uchar*>(each->pixels), each->size, each->size,
                           QImage::Format_ARGB32);
        EXPECT_EQ(built, picture) << each->size;
    }
    EXPECT_EQ(sizes, 5);
}

TEST(ProgramIcon, OneSizeDrawsAsTheWholeIconAtEveryPixelDensity) {
    test::App();
    const QIcon whole = ProgramIcon();
    for (const QSize size : {QSize(32, 32), QSize(16, 16), QSize(300, 300)}) {
        for (const qreal ratio : {1.0, 1.25, 1.49, 1.51, 2.0, 3.0, 4.5}) {
            const QPixmap expected = whole.pixmap(size, ratio);
            const QPixmap made = ProgramIconPixmap(size, ratio);
            EXPECT_EQ(made.devicePixelRatio(), expected.devicePixelRatio())
                << size.width() << " at " << ratio;
            EXPECT_EQ(made.toImage(), expected.toImage()) << size.width() << " at " << ratio;
        }
    }
}

} // namespace
} // namespace zhidu
