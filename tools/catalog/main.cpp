// Writes the picture catalog beside the game:
//   <out>/Data/list.dir            one "folder=title" line per theme (UTF-8, CR LF)
//   <out>/Data/<folder>/<name>.bmp preview
//   <out>/Pict/<folder>/<name>.bmp full picture
// Usage: qarvelo_catalog [--verbose] <out> [folder ...]
// Naming folders draws only those themes and leaves list.dir alone (for working on a theme);
// --verbose prints how long each picture took.

#include "tools/catalog/BmpWriter.h"
#include "tools/catalog/Raster.h"
#include "tools/catalog/Themes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Points into the `themes` vector of Run(), which must stay unchanged until the workers are
// joined.
struct Job {
    const Theme* theme;
    const Picture* picture;
};

void MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error(("Cannot create folder " + path).toStdString());
}

// Pictures left from an older generator would otherwise show up in the game's lists.
void RemoveStalePictures(const QString& folder, const Theme& theme)
{
    QDir dir(folder);
    for (const QString& file : dir.entryList({ "*.bmp" }, QDir::Files)) {
        // Cuts off ".bmp", since picture names carry no extension.
        const QString name = file.chopped(4);
        const bool current = std::any_of(theme.pictures.begin(), theme.pictures.end(),
                                         [&](const Picture& p) { return p.name == name; });
        if (!current && !dir.remove(file))
            throw std::runtime_error(("Cannot remove " + dir.filePath(file)).toStdString());
    }
}

// Called from the worker threads, so several pictures are rendered at once. The preview is scaled
// down from the full picture rather than rendered again, and an exception ends the run through the
// worker's catch block.
void DrawPicture(const Job& job, const QString& out)
{
    const QImage full = job.picture->render();
    // Checked before the first write, so a picture of the wrong size never reaches the disk.
    if (full.width() != PictureWidth || full.height() != PictureHeight)
        throw std::runtime_error(("Picture " + job.theme->folder + "/" + job.picture->name
                                  + " has the wrong size").toStdString());
    const QString file = job.picture->name + ".bmp";
    WriteBmp(full, out + "/Pict/" + job.theme->folder + "/" + file);
    const QImage preview = full.scaled(PreviewWidth, PreviewHeight, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    WriteBmp(preview, out + "/Data/" + job.theme->folder + "/" + file);
}

void WriteThemeList(const std::vector<Theme>& themes, const QString& path)
{
    QByteArray text;
    for (const Theme& theme : themes)
        text += (theme.folder + "=" + theme.title).toUtf8() + "\r\n";
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure halfway
    // leaves no partial list.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw std::runtime_error(("Cannot write " + path).toStdString());
}

// Returns 0 on success and 2 when the output folder is missing from the arguments; other failures
// leave as exceptions, which main() turns into exit code 1.
int Run(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Taken out wherever it stands, so that it is not mistaken for the output folder or a theme.
    const bool verbose = args.removeAll("--verbose") > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--verbose] <output folder> [theme folder ...]\n", argv[0]);
        return 2;
    }
    const QString out = args.takeFirst();
    const QStringList only = args;

    QElapsedTimer timer;
    timer.start();
    const QString themeList = out + "/Data/list.dir";
    // Until the new catalog is complete, no theme list claims that it is.
    if (only.isEmpty() && QFile::exists(themeList) && !QFile::remove(themeList))
        throw std::runtime_error(("Cannot remove " + themeList).toStdString());
    const std::vector<Theme> themes = AllThemes();
    std::vector<Job> jobs;
    // Folders are created and cleared here, before any thread starts, so the workers find them
    // ready and no stale file is removed while pictures are being written.
    for (const Theme& theme : themes) {
        if (!only.isEmpty() && !only.contains(theme.folder))
            continue;
        for (const char* root : { "/Data/", "/Pict/" }) {
            MakeFolder(out + root + theme.folder);
            RemoveStalePictures(out + root + theme.folder, theme);
        }
        for (const Picture& picture : theme.pictures)
            jobs.push_back({ &theme, &picture });
    }

    std::atomic<size_t> next { 0 };
    std::mutex failureLock;
    std::exception_ptr failure;
    auto worker = [&] {
        // The atomic next++ hands each index to one worker only, so no picture is drawn twice and
        // a worker with quick pictures simply takes more of them.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                QElapsedTimer pictureTimer;
                pictureTimer.start();
                DrawPicture(jobs[i], out);
                if (verbose)
                    std::printf("%s/%s: %lld ms\n", qPrintable(jobs[i].theme->folder),
                                qPrintable(jobs[i].picture->name), pictureTimer.elapsed());
            } catch (...) {
                // An exception leaving a thread would terminate the program, so the first one is
                // kept for the main thread; the lock is needed because several workers can fail
                // together.
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
                // Moves the counter past the last job, so no worker claims another; pictures
                // already being drawn are still finished.
                next = jobs.size();
            }
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown.
    const unsigned threadCount = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < threadCount; ++i)
        threads.emplace_back(worker);
    // Once all workers are joined, `failure` can be read without the lock.
    for (std::thread& t : threads)
        t.join();
    // Comes before the list is written, so a failed run over the whole catalog leaves list.dir
    // missing.
    if (failure)
        std::rethrow_exception(failure);

    // Written last: its presence tells the build that the whole catalog is there.
    if (only.isEmpty())
        WriteThemeList(themes, themeList);
    std::printf("Picture catalog: %zu pictures in %s, %.2f s\n", jobs.size(),
                qPrintable(QDir(out).absolutePath()), timer.elapsed() / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qarvelo_catalog: %s\n", error.what());
        return 1;
    }
}
