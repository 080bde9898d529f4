// The window on a screen of high pixel density: what is drawn for the screen (the buttons' and the
// title's artwork, the game picture and its pieces) made again for the screen's device pixel ratio.
#include "app/FormMain.h"

#include "app/DevicePicture.h"
#include "app/GameSession.h"
#include "app/PictureFit.h"
#include "controls/GraphButton.h"
#include "engine/PuzzleList.h"
#include "res/ButtonArt.h"
#include "res/TitleArt.h"
#include "toolkit/Image.h"
#include "windows/FormThumbnail.h"

void TFormMain::DeviceRatioChanged(TObject*)
{
    const qreal ratio = DeviceRatio();
    for (TGraphButton* button : findChildren<TGraphButton*>())
        if (HasButtonArt(button->Name))
            LoadStoredGlyphs(*button, button->Name, ratio);
    ImageTitle->Picture().SetDevice(TitlePicture(ratio));
    ImageTitle->PictureChanged();

    // The game picture is made again from the picture as loaded, which the hint window holds (from
    // the fitted picture when there is no hint window), and the pieces' images from it: a cut
    // costs little, and the pieces then show the picture as sharp as the new screen does.
    TBitmap& picture = ImageGame->Picture();
    if (picture.Empty() || picture.DeviceRatio() == ratio)
        return;
    const bool hintHolds = FormThumbnail && !FormThumbnail->Image->Picture().Empty();
    const QImage& loaded = hintHolds ? FormThumbnail->Image->Picture().Image() : picture.Image();
    const QSize fitted(picture.Width(), picture.Height());
    const TPictureFit fit {fitted, !Session().ScaledFit().isEmpty(), DeviceSize(fitted, ratio)};
    picture.SetDevice(DevicePicture(loaded, fit, ratio));
    ImageGame->PictureChanged();
    PuzzleList->RemakeImages();
}
