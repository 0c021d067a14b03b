#include "support/DataFixture.h"

#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>

namespace {

// A private connection that lives for one call.
template <typename Fn>
auto withDatabase(const QString &path, Fn fn)
{
    const QString name = QUuid::createUuid().toString();
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(db.lastError().text()));
    return fn(db);
}

QStringList statements(const QString &sql)
{
    // Statements end with ";" at the end of a line; the fixtures keep to that.
    QStringList result;
    QString current;
    for (const QString &line : sql.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            result.append(current.trimmed());
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result.append(current.trimmed());
    return result;
}

} // namespace

DataFixture::DataFixture()
{
    if (!dir_.isValid())
        qFatal("cannot make a temporary folder");
}

QString DataFixture::create(const QString &sql, const QString &fileName)
{
    const QString path = dir_.filePath(fileName);
    QFile::remove(path);
    execute(path, sql);
    return path;
}

QString DataFixture::createDemo(const QString &fileName)
{
    return create(demoSql(), fileName);
}

QString DataFixture::demoSql()
{
    QFile file(QStringLiteral(ORVA_FIXTURE_DIR "/orvadata.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("demo fixture missing");
    return QString::fromUtf8(file.readAll());
}

void DataFixture::execute(const QString &path, const QString &sql)
{
    withDatabase(path, [&](QSqlDatabase &db) {
        for (const QString &statement : statements(sql)) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                qFatal("fixture statement failed: %s\n%s", qPrintable(query.lastError().text()),
                       qPrintable(statement));
        }
        return 0;
    });
}

QList<QVariantList> DataFixture::rows(const QString &path, const QString &sql)
{
    return withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("query failed: %s\n%s", qPrintable(query.lastError().text()), qPrintable(sql));
        QList<QVariantList> result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            result.append(row);
        }
        return result;
    });
}

QVariant DataFixture::value(const QString &path, const QString &sql)
{
    const QList<QVariantList> all = rows(path, sql);
    return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
}

QMap<QString, QList<QVariantList>> DataFixture::dump(const QString &path)
{
    QMap<QString, QList<QVariantList>> result;
    const QList<QVariantList> tables =
        rows(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                  "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    for (const QVariantList &table : tables) {
        const QString name = table.first().toString();
        result.insert(name, rows(path, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name)));
    }
    return result;
}

int DataFixture::patchHistoryRows(const QString &path)
{
    return value(path, QStringLiteral("SELECT count(*) FROM updates WHERE Reason = 'Patch 0613'")).toInt();
}

QStringList DataFixture::columns(const QString &path, const QString &table)
{
    QStringList names;
    for (const QVariantList &column : rows(path, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
        names.append(column.at(1).toString());
    return names;
}
