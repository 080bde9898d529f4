// Opening a 200-megapixel phone photo (16320 x 12240 JPEG) as the game does on a 1024 x 768 screen,
// against decoding it at the size the board needs with Qt's reader alone, in one run; and the
// peak memory of a process that opens it so, measured in a child process of its own.
//
//   qarvelo_photo_bench            makes the photo in a temporary folder and prints the figures
//   qarvelo_photo_bench --open F   (the child) opens F in the game's window and prints its peak
#include "BenchSupport.h"

#include "app/FormMain.h"
#include "app/GameSession.h"
#include "engine/Piece.h"
#include "toolkit/Errors.h"
#include "toolkit/Image.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPhotoWidth = 16320;
constexpr int kPhotoHeight = 12240;
constexpr int kRuns = 3;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u;
    h ^= h >> 13;
    h *= 0x85EBCA6Bu;
    return h ^ (h >> 16);
}

// Smooth noise on a lattice of `cell` pixels, 0 ... 255.
int ValueNoise(int x, int y, int cell, std::uint32_t seed)
{
    const int cx = x / cell, cy = y / cell;
    const int fx = x % cell, fy = y % cell;
    auto at = [&](int i, int j) { return int(Hash(std::uint32_t(cx + i) + seed, std::uint32_t(cy + j)) & 0xFF); };
    const int top = at(0, 0) * (cell - fx) + at(1, 0) * fx;
    const int bottom = at(0, 1) * (cell - fx) + at(1, 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

// A photo-like picture: a sky fading into land, hills and texture at several scales, and a grain
// in every pixel as a sensor leaves it, so that the JPEG holds as much data as a real photo.
bool MakePhoto(const QString& path)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = kPhotoWidth;
    cinfo.image_height = kPhotoHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(kPhotoWidth) * 3);
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const int hills = kPhotoHeight / 2 + (ValueNoise(x, 0, 1024, 7) - 128) * 12;
            const int texture = (ValueNoise(x, y, 256, 1) + ValueNoise(x, y, 64, 2) / 2 + ValueNoise(x, y, 16, 3) / 4) / 2;
            const int grain = int(Hash(std::uint32_t(x), std::uint32_t(y)) % 25) - 12;
            int r, g, b;
            if (y < hills) {
                const int sky = 255 * y / kPhotoHeight;
                r = 90 + sky / 3 + texture / 6;
                g = 140 + sky / 4 + texture / 8;
                b = 230 - sky / 5;
            } else {
                r = 60 + texture / 2;
                g = 90 + texture / 2 + ValueNoise(x, y, 32, 4) / 4;
                b = 40 + texture / 4;
            }
            JSAMPLE* p = row.data() + std::size_t(x) * 3;
            p[0] = JSAMPLE(std::clamp(r + grain, 0, 255));
            p[1] = JSAMPLE(std::clamp(g + grain, 0, 255));
            p[2] = JSAMPLE(std::clamp(b + grain, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

// The peak of this process's resident memory, in MiB.
double PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The game's main window on the build's catalog, shown on the offscreen screen.
struct Game {
    Game()
    {
        PieceUnitStartup();
        // An error is printed, never shown in a box that nobody can close.
        SetErrorReporter([](const QString& text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });
        form = std::make_unique<TFormMain>(QStringLiteral(QARVELO_BUILD_DIR));
        form->FClipFile = QStringLiteral(QARVELO_BUILD_DIR "/qarvelo.avi");
        FormMain = form.get();
        form->show();
        QCoreApplication::processEvents();
    }
    ~Game()
    {
        form.reset();
        FormMain = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PieceUnitShutdown();
    }
    std::unique_ptr<TFormMain> form;
};

// A 1024 x 768 offscreen screen, as the game would have on such a monitor.
void UseScreen(const QTemporaryDir& dir)
{
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"windowFrameMargins":false,"screens":[{"name":"s","x":0,"y":0,"width":1024,"height":768,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1.0}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

int OpenInChild(int argc, char** argv, const QString& photo)
{
    QTemporaryDir dir;
    UseScreen(dir);
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    Game game;
    const double before = PeakMiB();
    bool ok = true;
    try {
        game.form->Session().StartGame(photo);
    } catch (...) {
        std::fprintf(stderr, "error: %s\n", qPrintable(ExceptionMessage(std::current_exception())));
        ok = false;
    }
    const QImage& picture = game.form->ImageGame->Picture().Image();
    std::printf("window: %.1f\npeak: %.1f\npicture: %dx%d\n", before, PeakMiB(), picture.width(), picture.height());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--open")
        return OpenInChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QTemporaryDir dir;
    UseScreen(dir);
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication app(argc, argv);
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    const double makeStart = ThreadCpuMs();
    if (!MakePhoto(photo)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(photo));
        return 1;
    }
    Print("photo_megapixels", kPhotoWidth * double(kPhotoHeight) / 1e6);
    Print("photo_file_mib", QFile(photo).size() / 1048576.0);
    Print("photo_make_ms", ThreadCpuMs() - makeStart);

    // Peak memory first, in a process of its own, before this one has decoded anything.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), photo});
    child.waitForFinished(600000);
    const QString report = QString::fromLocal8Bit(child.readAllStandardOutput());
    double window = -1, peak = -1;
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("window: ")))
            window = line.mid(8).toDouble();
        if (line.startsWith(QStringLiteral("peak: ")))
            peak = line.mid(6).toDouble();
    }
    if (child.exitCode() != 0 || peak < 0) {
        std::fprintf(stderr, "the child did not open the photo: %s%s\n", qPrintable(report),
                     child.readAllStandardError().constData());
        return 1;
    }
    Print("window_alone_peak_mib", window);
    Print("open_photo_peak_mib", peak);

    Game game;
    QSize needed;
    const std::vector<double> ms = MedianMsTakingTurns(
        kRuns,
        {[&] {
             Guarded([&] { game.form->Session().StartGame(photo); });
             needed = game.form->ImageGame->Picture().Image().size();
         },
         [&] {
             // Qt's reader alone, asked for the game picture's size: it picks the JPEG's eighth.
             QImageReader reader(photo);
             reader.setScaledSize(needed.isEmpty() ? QSize(900, 660) : needed);
             const QImage image = reader.read();
             if (image.isNull())
                 std::fprintf(stderr, "Qt's reader failed\n");
         }});
    std::printf("game_picture: %dx%d\n", needed.width(), needed.height());
    Print("open_as_the_game_ms", ms[0]);
    Print("qt_reader_at_needed_scale_ms", ms[1]);
    Print("open_over_qt_reader", ms[0] / ms[1]);
    return 0;
}
