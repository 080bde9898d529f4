# Precompiled headers. Most of a file's compile time goes into parsing the Qt and standard headers
# it includes; a target compiles them once into a header image and its files load that instead.
# An image serves only files compiled with the same flags: targets of the same flags share one
# (target_precompile_headers(... REUSE_FROM ...)), the others build their own.
# A file still includes what it uses; the image only makes that include cheap.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (e.g. to check the includes).

# What nearly every file of the game's layers includes, directly or through our own headers.
set(QARVELO_PRECOMPILED_WIDGETS
    <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <vector>
    <QApplication> <QDir> <QFile> <QFileInfo> <QImage> <QKeyEvent> <QPainter> <QPointer>
    <QScreen> <QString> <QStringList> <QTimer> <QWidget>)

# The picture generators link Qt's GUI module only.
set(QARVELO_PRECOMPILED_GUI
    <algorithm> <cmath> <cstdint> <vector>
    <QImage> <QPainter> <QPainterPath> <QString>)
