#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

// Builds real SQLite data files for tests from SQL text (the demo fixture or a few lines of
// a test's own), and reads them back directly, bypassing the program's data layer.
class DataFixture {
public:
    DataFixture();

    // A data file "ORVAData.mdb" in a fresh temporary folder, made from the given SQL.
    QString create(const QString &sql, const QString &fileName = QStringLiteral("ORVAData.mdb"));
    // The same, from the demo fixture shipped with the tests.
    QString createDemo(const QString &fileName = QStringLiteral("ORVAData.mdb"));

    QString folder() const { return dir_.path(); }

    static QString demoSql();
    static void execute(const QString &path, const QString &sql);
    // Every row of a query, each as a list of column values.
    static QList<QVariantList> rows(const QString &path, const QString &sql);
    static QVariant value(const QString &path, const QString &sql);
    // A whole file's content as text: every table, every row, in rowid order; for comparing
    // a file before and after an operation.
    static QMap<QString, QList<QVariantList>> dump(const QString &path);
    // How many rows of the update history name this patch.
    static int patchHistoryRows(const QString &path);
    // A table's column names in the table's own order.
    static QStringList columns(const QString &path, const QString &table);

private:
    QTemporaryDir dir_;
};
