#include "shell/ScratchCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ScratchCopy::copyOf(const QString &original)
{
    failure_.clear();
    const QFileInfo info(original);
    if (original.isEmpty() || !info.exists()) {
        failure_ = QStringLiteral("no such file");
        return QString();
    }
    if (!folder_.isValid()) {
        failure_ = QStringLiteral("no temporary folder for a copy: ") + folder_.errorString();
        return QString();
    }
    const QString copy = QDir(folder_.path()).filePath(info.fileName());
    QFile::remove(copy);
    QFile source(original);
    if (!source.copy(copy)) {
        failure_ = QStringLiteral("cannot be copied for a dry run: ") + source.errorString();
        return QString();
    }
    // The copy keeps the original's permissions; it must take the patch's writes.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}
