#include "shell/WriteGuard.h"

#include "datafile/DataFile.h"
#include "edits/FailureReport.h"
#include "foundation/RunError.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

WriteGuard::WriteGuard() = default;

WriteGuard::~WriteGuard() = default;

QString WriteGuard::backupPathFor(const QString &dataPath)
{
    const QFileInfo data(dataPath);
    const QString suffix = data.suffix().isEmpty() ? QString() : QLatin1Char('.') + data.suffix();
    return QDir::toNativeSeparators(
        data.dir().filePath(data.completeBaseName() + QStringLiteral("-before-0613") + suffix));
}

void WriteGuard::lockBeside(const QString &dataPath)
{
    lock_ = std::make_unique<QLockFile>(dataPath + QStringLiteral(".lock"));
    // A lock whose program is gone is taken over at once. Apply holds the lock for seconds, so
    // one older than this is left over from a run killed before it could write whose it is.
    lock_->setStaleLockTime(10 * 60 * 1000);
    if (lock_->tryLock(0))
        return;
    const QLockFile::LockError reason = lock_->error();
    lock_.reset();
    if (reason == QLockFile::LockFailedError)
        throw RunError(ErrNo::FileInUse, QStringLiteral("The patch is already running on this data file."));
    throw RunError(ErrNo::ReadOnly, QStringLiteral("The data file's folder cannot be written."));
}

bool WriteGuard::secure(DataFile &file, FailureReport &errors, const WriteGuardOptions &options)
{
    const QString dataPath = file.DataPath();
    try {
        if (options.lockBeside)
            lockBeside(dataPath);
        file.CheckIntact();
        file.CheckWritable();
        if (options.backup) {
            const QString backup = backupPathFor(dataPath);
            // The first run's copy is the one worth keeping: a later run leaves it alone.
            if (!QFileInfo::exists(backup))
                file.CopyTo(backup);
            backupPath_ = backup;
        }
    } catch (const RunError &error) {
        release();
        errors.report(error, QStringLiteral("Nothing was written to ") + QDir::toNativeSeparators(dataPath));
        return false;
    }
    return true;
}

void WriteGuard::release()
{
    lock_.reset();
}
