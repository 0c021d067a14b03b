// What the built program secures before its first write: a damaged, held or unwritable data
// file is left as it was, a copy is made first, and two copies never patch one file together.
#include "support/DataFixture.h"
#include "support/Installation.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

const QString Unattended = QStringLiteral("--unattended");

QString backupOf(const Installation &installation)
{
    return QDir(installation.folder()).filePath(QStringLiteral("ORVAData-before-0613.mdb"));
}

QStringList backupRecords(const Installation::Run &run)
{
    return run.out.filter(QRegularExpression(QStringLiteral("^backup ")));
}

// Overwrites the first page of a table's tree, as a failing disk would.
void damageTable(const QString &path, const QString &table)
{
    const qint64 pageSize = DataFixture::value(path, QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 page =
        DataFixture::value(path, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table))
            .toLongLong();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize)
        || file.write(QByteArray(pageSize, '\xA5')) != pageSize)
        qFatal("cannot damage the data file");
}

// Another program's connection that keeps the write lock while it lives.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const QString &path)
    {
        if (!take(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000")))
            qFatal("cannot take the write lock");
    }
    // Null when someone else holds the lock at this moment.
    static std::unique_ptr<WriteLockHolder> takeAtOnce(const QString &path)
    {
        std::unique_ptr<WriteLockHolder> holder(new WriteLockHolder);
        if (!holder->take(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0")))
            return nullptr;
        return holder;
    }
    ~WriteLockHolder()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

private:
    WriteLockHolder() = default;
    bool take(const QString &path, const QString &options)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        return db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }

    QString name_ = QStringLiteral("other program");
};

bool canRunAsAnotherUser()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty();
}

const QStringList AsNobody = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};

} // namespace

class TestSafeguards : public QObject {
    Q_OBJECT

private slots:
    void nothingWrittenWhenUnsafe_data();
    void nothingWrittenWhenUnsafe();
    void backupBeforeTheFirstWrite();
    void oneCopyAtATime();
    void emptyLockLeftByAKill_data();
    void emptyLockLeftByAKill();
    void lockTakenMidRunEndsTheScript();
};

void TestSafeguards::nothingWrittenWhenUnsafe_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message"); // what standard error must tell

    QTest::newRow("damaged file") << "damaged" << "Error : 3049 The data file is damaged";
    QTest::newRow("locked by another program") << "locked" << "Error : 3218 The data file is locked by another program";
    QTest::newRow("read-only file") << "read-only file" << "Error : 3027 The data file or its folder cannot be written";
    QTest::newRow("folder without write access") << "read-only folder" << "Error : 3027 The data file's folder cannot be written";
    QTest::newRow("backup cannot be made") << "backup blocked" << "Error : 75 The backup copy";
}

void TestSafeguards::nothingWrittenWhenUnsafe()
{
    QFETCH(QString, condition);
    QFETCH(QString, message);
    Installation installation;
    const QString path = installation.dataFileBeside();
    DataFixture::execute(path, DataFixture::demoSql());
    QStringList launcher;
    if (condition == QLatin1String("damaged")) {
        damageTable(path, QStringLiteral("TLWINFO"));
    } else if (condition.startsWith(QLatin1String("read-only"))) {
        if (!canRunAsAnotherUser())
            QSKIP("needs root and runuser to run the program as an unprivileged user");
        launcher = AsNobody;
        const bool folderWritable = condition == QLatin1String("read-only file");
        QFile::setPermissions(installation.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                         | (folderWritable ? QFileDevice::WriteOther : QFileDevice::Permissions()));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                        | (folderWritable ? QFileDevice::Permissions() : QFileDevice::WriteOther));
    } else if (condition == QLatin1String("backup blocked")) {
        // Something that is not a file stands where the copy is made.
        QDir(installation.folder()).mkpath(QStringLiteral("ORVAData-before-0613.mdb.partial/in the way"));
    }
    const QByteArray before = contentOf(path);
    const QStringList filesBefore = listing(installation.folder());
    // Taken last: reading the file in this process would drop this process's locks on it.
    std::unique_ptr<WriteLockHolder> otherProgram;
    if (condition == QLatin1String("locked"))
        otherProgram = std::make_unique<WriteLockHolder>(path);

    const Installation::Run run = installation.run({Unattended}, launcher);
    otherProgram.reset();

    QVERIFY2(run.exitStatus == 1, qPrintable(run.out.join(QLatin1Char('\n')) + run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Nothing was written to ") + path));
    QVERIFY(run.out.last().endsWith(QStringLiteral("Patch was not applied.")));
    QVERIFY(backupRecords(run).isEmpty());
    QCOMPARE(contentOf(path), before);
    QCOMPARE(listing(installation.folder()), filesBefore); // no copy, lock or journal left
}

void TestSafeguards::backupBeforeTheFirstWrite()
{
    Installation installation;
    const QString path = installation.dataFileBeside();
    DataFixture::execute(path, DataFixture::demoSql());
    const auto original = DataFixture::dump(path);

    const Installation::Run first = installation.run({Unattended});
    QCOMPARE(first.exitStatus, 0);
    QCOMPARE(backupRecords(first), QStringList{QStringLiteral("backup ") + backupOf(installation)});
    QCOMPARE(DataFixture::dump(backupOf(installation)), original);
    QVERIFY(DataFixture::dump(path) != original);

    // A re-run keeps the copy of the file as it was before the patch.
    const QByteArray firstCopy = contentOf(backupOf(installation));
    QCOMPARE(installation.run({Unattended}).exitStatus, 0);
    QCOMPARE(contentOf(backupOf(installation)), firstCopy);

    Installation withoutBackup;
    DataFixture::execute(withoutBackup.dataFileBeside(), DataFixture::demoSql());
    const Installation::Run unsaved = withoutBackup.run({Unattended, QStringLiteral("--no-backup")});
    QCOMPARE(unsaved.exitStatus, 0);
    QVERIFY(backupRecords(unsaved).isEmpty());
    QVERIFY(!QFileInfo::exists(backupOf(withoutBackup)));
    QCOMPARE(DataFixture::dump(withoutBackup.dataFileBeside()), DataFixture::dump(path));
}

void TestSafeguards::oneCopyAtATime()
{
    Installation installation;
    const QString path = installation.dataFileBeside();
    DataFixture::execute(path, DataFixture::demoSql());

    // The first copy waits for a write lock another program holds; a second one started meanwhile
    // finds the first at work and leaves the file alone.
    auto otherProgram = std::make_unique<WriteLockHolder>(path);
    auto first = installation.start({Unattended});
    QTRY_VERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
    const Installation::Run second = installation.run({Unattended});
    otherProgram.reset();
    const Installation::Run firstRun = Installation::finish(*first);
    QCOMPARE(second.exitStatus, 1);
    QVERIFY2(second.err.contains(QStringLiteral("Error : 3045 The patch is already running on this data file.")),
             qPrintable(second.err));
    QCOMPARE(firstRun.exitStatus, 0);
    QCOMPARE(DataFixture::patchHistoryRows(path), 1);

    // Started together, however they meet, the two add one history row.
    Installation together;
    DataFixture::execute(together.dataFileBeside(), DataFixture::demoSql());
    auto one = together.start({Unattended});
    auto other = together.start({Unattended});
    const int statuses = Installation::finish(*one).exitStatus + Installation::finish(*other).exitStatus;
    QVERIFY(statuses <= 1);
    QCOMPARE(DataFixture::patchHistoryRows(together.dataFileBeside()), 1);
}

void TestSafeguards::emptyLockLeftByAKill_data()
{
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<int>("exitStatus");

    // A kill between creating the lock file and writing whose it is leaves it empty: it holds
    // for a while, as a live run's would, and is then taken over.
    QTest::newRow("just left") << 0 << 1;
    QTest::newRow("left eleven minutes ago") << 11 << 0;
}

void TestSafeguards::emptyLockLeftByAKill()
{
    QFETCH(int, ageMinutes);
    QFETCH(int, exitStatus);
    Installation installation;
    const QString path = installation.dataFileBeside();
    DataFixture::execute(path, DataFixture::demoSql());
    QFile lock(path + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60 * ageMinutes), QFileDevice::FileModificationTime));
    lock.close();

    const Installation::Run run = installation.run({Unattended});
    QCOMPARE(run.exitStatus, exitStatus);
    QCOMPARE(DataFixture::patchHistoryRows(path), exitStatus == 0 ? 1 : 0);
}

void TestSafeguards::lockTakenMidRunEndsTheScript()
{
    // Once the first step is stored, another program takes the lock. The patch is held still
    // while the lock is tried, until it is caught outside its own transactions. On a loaded
    // machine that may come only after the last step, at the history: such a try shows nothing
    // about the steps and is made again on a fresh file.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        Installation installation;
        const QString path = installation.dataFileBeside();
        DataFixture::execute(path, DataFixture::demoSql());

        auto running = installation.start({Unattended});
        QString seen;
        while (!seen.contains(QStringLiteral("\nstep 1 ")) && running->waitForReadyRead(30000))
            seen += QString::fromLocal8Bit(running->readAllStandardOutput());
        const pid_t patch = static_cast<pid_t>(running->processId());
        std::unique_ptr<WriteLockHolder> otherProgram;
        while (!otherProgram && running->state() == QProcess::Running) {
            ::kill(patch, SIGSTOP);
            otherProgram = WriteLockHolder::takeAtOnce(path);
            // What the held patch has written so far tells where the lock landed.
            while (otherProgram && running->waitForReadyRead(50))
                seen += QString::fromLocal8Bit(running->readAllStandardOutput());
            ::kill(patch, SIGCONT);
            if (!otherProgram)
                QThread::usleep(500);
        }
        QVERIFY2(otherProgram, "the patch ended before the lock could be taken");
        const bool amongSteps = !seen.contains(QStringLiteral("\nstep 56 "));
        const Installation::Run run = Installation::finish(*running);
        otherProgram.reset();
        if (!amongSteps)
            continue;

        const QStringList out = seen.split(QLatin1Char('\n'), Qt::SkipEmptyParts) + run.out;
        QCOMPARE(run.exitStatus, 1);
        // One report, not one per later step.
        const QStringList boxes = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("Error : 3218 ")), qPrintable(run.err));
        QVERIFY(out.contains(QStringLiteral("history skipped after a failure")));
        QVERIFY(out.filter(QStringLiteral("step 56 ")).isEmpty()); // the script ended there
        QCOMPARE(DataFixture::patchHistoryRows(path), 0);
        return;
    }
    QFAIL("in ten tries the lock never landed among the steps");
}

QTEST_GUILESS_MAIN(TestSafeguards)
#include "tst_safeguards.moc"
