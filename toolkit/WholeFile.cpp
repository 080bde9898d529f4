#include "toolkit/WholeFile.h"

#include "toolkit/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

TWriteFault& Fault()
{
    static TWriteFault fault;
    return fault;
}

// The errno a test's fault gives for a step, or 0.
int Injected(TWriteStep step, const QString& path)
{
    const TWriteFault& fault = Fault();
    return fault ? fault(step, path) : 0;
}

QString StepText(const QString& path, TWriteStep step, int error)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString why = SystemErrorText(error);
    switch (step) {
    case TWriteStep::Create:
        return QStringLiteral("Не удалось записать файл %1: в папке %2 не создаётся временный файл (%3)")
            .arg(path, folder, why);
    case TWriteStep::Write:
        return QStringLiteral("Не удалось записать файл %1: запись прервалась (%2)").arg(path, why);
    case TWriteStep::Sync:
        return QStringLiteral("Не удалось записать файл %1: данные не сохранились на диске (%2)").arg(path, why);
    case TWriteStep::Rename:
        return QStringLiteral("Не удалось записать файл %1: старый файл не заменяется новым (%2)").arg(path, why);
    case TWriteStep::SyncFolder:
        return QStringLiteral("Файл %1 записан, но папка %2 не сохранилась на диске (%3)").arg(path, folder, why);
    }
    return QString();
}

// The temporary file until it has been renamed: removed if the write stops before.
class TTemporaryFile {
public:
    explicit TTemporaryFile(QByteArray name)
        : name_(std::move(name))
    {
    }
    ~TTemporaryFile()
    {
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    const char* Name() const { return name_.constData(); }
    void Renamed() { name_.clear(); }

private:
    QByteArray name_;
};

// The file a path names once symbolic links are followed, as far as they lead; the path itself
// when it is no link (or a missing file).
QString FinalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// Opens a new file of a free name beside `target`. The name is drawn apart from the game's own
// random numbers, whose sequence a write must not disturb. Returns the descriptor, or -1 with errno.
int CreateBeside(const QString& target, QByteArray& name)
{
    const QFileInfo info(target);
    const QByteArray stem = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        name += ".tmp";
        // 0666 less the umask, as any new file of the player's.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

EWriteFailed::EWriteFailed(const QString& path, TWriteStep step, int error)
    : Exception(StepText(path, step, error))
    , path_(path)
    , step_(step)
    , error_(error)
{
}

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("папка не существует");
    case ENOTDIR:
        return QStringLiteral("на пути вместо папки файл");
    case EISDIR:
        return QStringLiteral("на месте файла папка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("файл занят");
    case ELOOP:
        return QStringLiteral("символические ссылки ведут по кругу");
    case EEXIST:
        return QStringLiteral("не нашлось свободного имени");
    default:
        return QStringLiteral("ошибка системы %1").arg(error);
    }
}

TWriteFault SetWriteFault(TWriteFault fault)
{
    return std::exchange(Fault(), std::move(fault));
}

void WriteWholeFile(const QString& path, QByteArrayView bytes)
{
    const auto fail = [&](TWriteStep step, int error) { throw EWriteFailed(path, step, error); };
    const QString target = FinalTarget(path);
    const QByteArray targetName = QFile::encodeName(target);

    // An existing file that may not be written is not replaced behind its back.
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        fail(TWriteStep::Rename, errno);

    QByteArray name;
    int error = Injected(TWriteStep::Create, path);
    const int fd = error ? -1 : CreateBeside(target, name);
    if (fd < 0)
        fail(TWriteStep::Create, error ? error : errno);
    TFileDescriptor file(fd);
    TTemporaryFile temporary(name);
    if (exists && S_ISREG(old.st_mode))
        static_cast<void>(::fchmod(fd, old.st_mode & 07777)); // a file system without modes keeps its own

    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        if ((error = Injected(TWriteStep::Write, path)) != 0)
            fail(TWriteStep::Write, error);
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail(TWriteStep::Write, written < 0 ? errno : ENOSPC);
        data += written;
        left -= written;
    }
    if ((error = Injected(TWriteStep::Sync, path)) != 0 || (::fsync(fd) != 0 && (error = errno) != 0)
        || (error = file.Close()) != 0)
        fail(TWriteStep::Sync, error);

    if ((error = Injected(TWriteStep::Rename, path)) != 0
        || (::rename(temporary.Name(), targetName.constData()) != 0 && (error = errno) != 0))
        fail(TWriteStep::Rename, error);
    temporary.Renamed();

    // The rename itself is on disk only once the folder is.
    error = Injected(TWriteStep::SyncFolder, path);
    if (!error) {
        const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
        TFileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() < 0 || ::fsync(dir.Get()) != 0)
            error = errno;
        // Some file systems cannot sync a folder at all; they have nothing more to put on disk.
        if (error == EINVAL || error == ENOTSUP || error == EROFS || error == EACCES)
            error = 0;
    }
    if (error)
        fail(TWriteStep::SyncFolder, error);
}
