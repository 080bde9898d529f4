#pragma once

#include "app/PictureFit.h"

#include <QImage>

// The game picture's sharper copy for a screen with more device pixels than logical ones: the
// picture as loaded, brought to the fit's device size as the game picture is brought to its cells
// (a smooth reduction when it was scaled down to fit, a smooth stretch otherwise), and carrying
// the device pixel ratio. Null at a ratio of 1, where the game picture itself is what shows.
QImage DevicePicture(const QImage& loaded, const TPictureFit& fit, qreal ratio);
