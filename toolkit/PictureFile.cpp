#include "toolkit/PictureFile.h"

#include "toolkit/PictureReader.h"

TBitmap LoadPictureFile(const QString& path)
{
    TPictureReader reader(path);
    return TBitmap::FromImage(reader.Read());
}
