#include "datafile/DataFileFormat.h"

#include <QFile>

DataFileFormat detectDataFileFormat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DataFileFormat::Unknown;
    const QByteArray header = file.read(32);
    if (header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return DataFileFormat::SQLite;
    const QByteArray atFour = header.mid(4);
    if (atFour.startsWith("Standard Jet DB") || atFour.startsWith("Standard ACE DB"))
        return DataFileFormat::JetOrAce;
    return DataFileFormat::Unknown;
}

QString dataFileFormatName(DataFileFormat format)
{
    switch (format) {
    case DataFileFormat::SQLite:
        return QStringLiteral("SQLite data file");
    case DataFileFormat::JetOrAce:
        return QStringLiteral("Access data file (Jet/ACE)");
    case DataFileFormat::Unknown:
        break;
    }
    return QStringLiteral("file of unknown format");
}
