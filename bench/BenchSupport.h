#pragma once

// What the benchmarks share: timing, printing, and the 2304-piece game they measure.
#include "engine/Petals.h"
#include "engine/PuzzleList.h"
#include "toolkit/Panel.h"
#include "toolkit/Random.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

// Milliseconds of processor time spent by this thread, its page faults and system calls included.
// On a machine shared with other work the clock on the wall also counts their turns; this does not.
inline double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median over `runs` of the processor time that `body` takes.
inline double MedianMs(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = ThreadCpuMs();
        body();
        times.push_back(ThreadCpuMs() - start);
    }
    return Median(std::move(times));
}

// The medians over `runs` rounds of the processor time each body takes, the bodies taking turns
// within a round: a machine whose speed drifts during the run then weighs on all of them alike,
// which a ratio of two of them needs.
inline std::vector<double> MedianMsTakingTurns(int runs, const std::vector<std::function<void()>>& bodies)
{
    std::vector<std::vector<double>> times(bodies.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            const double start = ThreadCpuMs();
            bodies[b]();
            times[b].push_back(ThreadCpuMs() - start);
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& t : times)
        medians.push_back(Median(std::move(t)));
    return medians;
}

inline void Print(const char* name, double value)
{
    std::printf("%s: %.3f\n", name, value);
}

// A board and a box on an offscreen window wired to the puzzle list, and a 1920 x 1080 picture
// to cut at level HIGH (64 x 36 = 2304 pieces). Needs the engine started.
struct BenchGame {
    BenchGame()
    {
        RandSeed = 1;
        Petals->SetLevel(lvHigh);
        window.setGeometry(0, 0, 1920, 1200);
        board = new TPanel(&window);
        board->setGeometry(0, 0, 1740, 1200);
        box = new TPanel(&window);
        box->setGeometry(1750, 0, 168, 1200);
        window.show();
        PuzzleList->SetBoard(board);
        PuzzleList->SetBox(box);
        PuzzleList->SetOrigin(QPoint(10, 60));
        picture = TBitmap::Colour(1920, 1080);
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x)
                picture.SetPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
        // On a screen of high density (QT_SCALE_FACTOR) the game gives its picture a sharper copy.
        if (const qreal ratio = window.devicePixelRatio(); ratio != 1) {
            QImage sharp(DevicePixels(1920, ratio), DevicePixels(1080, ratio), QImage::Format_RGB32);
            for (int y = 0; y < sharp.height(); ++y)
                for (int x = 0; x < sharp.width(); ++x)
                    sharp.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
            sharp.setDevicePixelRatio(ratio);
            picture.SetDevice(sharp);
        }
    }

    ~BenchGame()
    {
        PuzzleList->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PuzzleList->SetBoard(nullptr);
        PuzzleList->SetBox(nullptr);
    }

    // Cuts the picture, releasing the pieces of the cut before, as a new game does.
    void Cut()
    {
        PuzzleList->Cut(&picture);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window;
    TPanel* board = nullptr;
    TPanel* box = nullptr;
    TBitmap picture;
};
