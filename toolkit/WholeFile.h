#pragma once

#include "toolkit/Errors.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Every file the game writes goes through WriteWholeFile: the old file stays whole until the new
// one is complete on disk. The bytes go into a temporary file in the same folder (".<name>.<random>.tmp"),
// every write checked, the data synced, then the temporary file is renamed over the target and
// the folder synced. Written with the system's own calls rather than a QSaveFile, which on a full
// disk buffers the data, loses the failed final flush and still renames the empty file over the
// target.

// The steps of a write, in order; a failure names the step it happened in.
enum class TWriteStep {
    Create,     // the temporary file beside the target
    Write,      // the bytes into it
    Sync,       // the data onto the disk, and closing the file
    Rename,     // the temporary file over the target (also: an existing target that may not be written)
    SyncFolder, // the folder's new entry onto the disk
};

// A write that failed. Its message is the player's, in Russian: the file, what failed and why.
// Up to Rename the old file is untouched and the temporary file is gone; a failure to sync the
// folder comes after the new file has taken the old one's place.
class EWriteFailed : public Exception {
public:
    EWriteFailed(const QString& path, TWriteStep step, int error);
    QString Path() const { return path_; }
    TWriteStep Step() const { return step_; }
    int Error() const { return error_; } // the errno of the failed call

private:
    QString path_;
    TWriteStep step_;
    int error_;
};

// Writes `bytes` to `path` as described above; a symbolic link is followed to the file it names,
// and an existing file's permissions pass to the new one. Throws EWriteFailed.
void WriteWholeFile(const QString& path, QByteArrayView bytes);

// The reason for an errno, as the player reads it: a few words of Russian.
QString SystemErrorText(int error);

// For tests: asked before each step (before every single write call for TWriteStep::Write) with
// the target's path; a non-zero errno makes that step fail with it, as the system would. Returns
// the fault that was set before; an empty one lets every step run.
using TWriteFault = std::function<int(TWriteStep step, const QString& path)>;
TWriteFault SetWriteFault(TWriteFault fault);
