#include "app/DevicePicture.h"
#include "app/PictureFit.h"

#include <gtest/gtest.h>

namespace {

// Columns two pixels wide, black and white by turns.
QImage Stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

} // namespace

// The fit measures the game picture in device pixels too: its cells times the screen's ratio.
TEST(DevicePictureTest, TheFitGivesTheGamePicturesSizeInDevicePixels)
{
    const QSize room(840, 600);
    EXPECT_EQ(FitPicture(QSize(100, 70), 30, room).Device, QSize(120, 90));
    EXPECT_EQ(FitPicture(QSize(100, 70), 30, room, 2).Device, QSize(240, 180));
    EXPECT_EQ(FitPicture(QSize(100, 70), 45, room, 1.5).Device, QSize(203, 135));
    const TPictureFit photo = FitPicture(QSize(4000, 3000), 30, room, 2);
    EXPECT_TRUE(photo.Scaled);
    EXPECT_EQ(photo.Device, QSize(2 * photo.Fitted.width(), 2 * photo.Fitted.height()));
}

// A photo scaled down to the board keeps at ratio 2 the detail that its logical size loses: stripes
// two pixels wide, halved, are still stripes of one device pixel, where at a quarter of the size
// they would blur into grey.
TEST(DevicePictureTest, APhotoKeepsTheDetailTheScreenCanShow)
{
    const QImage photo = Stripes(QSize(1200, 800));
    const TPictureFit fit {QSize(300, 200), true, QSize(600, 400)};
    const QImage sharp = DevicePicture(photo, fit, 2);
    ASSERT_EQ(sharp.size(), QSize(600, 400));
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_EQ(sharp.format(), QImage::Format_RGB32);
    for (int x = 0; x < 600; ++x)
        ASSERT_EQ(qGray(sharp.pixel(x, 200)), x % 2 ? 255 : 0) << x;
    // At a ratio of 1 the game picture itself is what shows: no copy.
    EXPECT_TRUE(DevicePicture(photo, FitPicture(QSize(1200, 800), 30, QSize(840, 600)), 1).isNull());
}

// A picture smaller than its cells is stretched over them as the game picture is, transparency on
// black, whatever device pixel ratio its file named.
TEST(DevicePictureTest, ASmallPictureIsStretchedOverItsCells)
{
    QImage small(2, 1, QImage::Format_ARGB32);
    small.setPixel(0, 0, qRgba(255, 0, 0, 255));
    small.setPixel(1, 0, qRgba(0, 255, 0, 0));
    small.setDevicePixelRatio(2); // as a file named "…@2x" reads
    const QImage sharp = DevicePicture(small, TPictureFit {QSize(30, 30), false, QSize(60, 60)}, 2);
    ASSERT_EQ(sharp.size(), QSize(60, 60));
    EXPECT_EQ(sharp.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(sharp.pixel(59, 59), qRgb(0, 0, 0));
}
