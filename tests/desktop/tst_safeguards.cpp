// What the built program secures before its first write: a damaged, held or unwritable data
// file is left as it was, a copy is made first, and two copies never patch one file together.
#include "support/DataFixture.h"
#include "support/FileStates.h"
#include "support/Files.h"
#include "support/Installation.h"
#include "support/OtherProgram.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

const QString Unattended = QStringLiteral("--unattended");

QString BackupOf(const Installation &installation)
{
    return QDir(installation.Folder()).filePath(QStringLiteral("ORVAData-before-0613.mdb"));
}

QStringList BackupRecords(const Installation::Result &run)
{
    return run.out.filter(QRegularExpression(QStringLiteral("^backup ")));
}

bool CanRunAsAnotherUser()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty();
}

const QStringList AsNobody = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};

} // namespace

class TestSafeguards : public QObject {
    Q_OBJECT

private slots:
    void NothingWrittenWhenUnsafe_data();
    void NothingWrittenWhenUnsafe();
    void BackupBeforeTheFirstWrite();
    void OneCopyAtATime();
    void EmptyLockLeftByAKill_data();
    void EmptyLockLeftByAKill();
    void LockTakenMidRunEndsTheScript();
};

void TestSafeguards::NothingWrittenWhenUnsafe_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message"); // what standard error must tell
    QTest::addColumn<int>("exitStatus");  // try again later (75), fix the permissions (77), or call support (1)

    QTest::newRow("damaged file") << "damaged" << "Error : 3049 The data file is damaged" << 1;
    QTest::newRow("locked by another program") << "locked" << "Error : 3218 The data file is locked by another program" << 75;
    QTest::newRow("read-only file") << "read-only file" << "Error : 3027 The data file or its folder cannot be written" << 77;
    QTest::newRow("folder without write access") << "read-only folder" << "Error : 3027 The data file's folder cannot be written" << 77;
    QTest::newRow("backup cannot be made") << "backup blocked" << "Error : 75 The backup copy" << 1;
}

void TestSafeguards::NothingWrittenWhenUnsafe()
{
    QFETCH(QString, condition);
    QFETCH(QString, message);
    QFETCH(int, exitStatus);
    Installation installation;
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    QStringList launcher;
    if (condition == QLatin1String("damaged")) {
        DamageTable(path.toStdString(), "TLWINFO");
    } else if (condition.startsWith(QLatin1String("read-only"))) {
        if (!CanRunAsAnotherUser())
            QSKIP("needs root and runuser to run the program as an unprivileged user");
        launcher = AsNobody;
        const bool folderWritable = condition == QLatin1String("read-only file");
        QFile::setPermissions(installation.Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                         | (folderWritable ? QFileDevice::WriteOther : QFileDevice::Permissions()));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                        | (folderWritable ? QFileDevice::Permissions() : QFileDevice::WriteOther));
    } else if (condition == QLatin1String("backup blocked")) {
        // Something that is not a file stands where the copy is made.
        QDir(installation.Folder()).mkpath(QStringLiteral("ORVAData-before-0613.mdb.partial/in the way"));
    }
    const std::string before = ContentOf(path.toStdString());
    const std::vector<std::string> filesBefore = Listing(installation.Folder().toStdString());
    // Taken last: reading the file in this process would drop this process's locks on it.
    std::unique_ptr<OtherProgram> otherProgram;
    if (condition == QLatin1String("locked"))
        otherProgram = std::make_unique<OtherProgram>(path.toStdString(), OtherProgram::Lock::Writing);

    const Installation::Result run = installation.Run({Unattended}, launcher);
    otherProgram.reset();

    QVERIFY2(run.exitStatus == exitStatus, qPrintable(run.out.join(QLatin1Char('\n')) + run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Nothing was written to ") + path));
    QVERIFY(run.out.at(run.out.size() - 2).endsWith(QStringLiteral("Patch was not applied.")));
    QCOMPARE(run.out.last(), QStringLiteral("result outcome=not-applied exit=%1 rows=0 failed=1 backup=none data-file=%2")
                                 .arg(exitStatus)
                                 .arg(path));
    QVERIFY(BackupRecords(run).isEmpty());
    QCOMPARE(ContentOf(path.toStdString()), before);
    QCOMPARE(Listing(installation.Folder().toStdString()), filesBefore); // no copy, lock or journal left
}

void TestSafeguards::BackupBeforeTheFirstWrite()
{
    Installation installation;
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    const auto original = DataFixture::Dump(path.toStdString());

    const Installation::Result first = installation.Run({Unattended});
    QCOMPARE(first.exitStatus, 0);
    QCOMPARE(BackupRecords(first), QStringList{QStringLiteral("backup ") + BackupOf(installation)});
    QCOMPARE(DataFixture::Dump(BackupOf(installation).toStdString()), original);
    QVERIFY(DataFixture::Dump(path.toStdString()) != original);

    // A re-run keeps the copy of the file as it was before the patch.
    const std::string firstCopy = ContentOf(BackupOf(installation).toStdString());
    QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
    QCOMPARE(ContentOf(BackupOf(installation).toStdString()), firstCopy);

    Installation withoutBackup;
    DataFixture::Execute(withoutBackup.DataFileBeside().toStdString(), DataFixture::DemoSql());
    const Installation::Result unsaved = withoutBackup.Run({Unattended, QStringLiteral("--no-backup")});
    QCOMPARE(unsaved.exitStatus, 0);
    QVERIFY(BackupRecords(unsaved).isEmpty());
    QVERIFY(!QFileInfo::exists(BackupOf(withoutBackup)));
    QCOMPARE(DataFixture::Dump(withoutBackup.DataFileBeside().toStdString()), DataFixture::Dump(path.toStdString()));
}

void TestSafeguards::OneCopyAtATime()
{
    Installation installation;
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());

    // The first copy waits for a write lock another program holds; a second one started meanwhile
    // finds the first at work and leaves the file alone.
    auto otherProgram = std::make_unique<OtherProgram>(path.toStdString(), OtherProgram::Lock::Writing);
    auto first = installation.Start({Unattended});
    QTRY_VERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
    const Installation::Result second = installation.Run({Unattended});
    otherProgram.reset();
    const Installation::Result firstRun = Installation::Finish(*first);
    QCOMPARE(second.exitStatus, 75);
    QVERIFY2(second.err.contains(QStringLiteral("Error : 3045 The patch is already running on this data file.")),
             qPrintable(second.err));
    QCOMPARE(firstRun.exitStatus, 0);
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 1);

    // Started together, however they meet, the two add one history row.
    Installation together;
    DataFixture::Execute(together.DataFileBeside().toStdString(), DataFixture::DemoSql());
    auto one = together.Start({Unattended});
    auto other = together.Start({Unattended});
    // The one that finds the other at work may try again later.
    const QList<int> statuses = {Installation::Finish(*one).exitStatus, Installation::Finish(*other).exitStatus};
    QVERIFY(statuses.contains(0));
    QVERIFY(statuses.count(0) + statuses.count(75) == 2);
    QCOMPARE(DataFixture::PatchHistoryRows(together.DataFileBeside().toStdString()), 1);
}

void TestSafeguards::EmptyLockLeftByAKill_data()
{
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<int>("exitStatus");

    // A kill between creating the lock file and writing whose it is leaves it empty: it holds
    // for a while, as a live run's would, and is then taken over.
    QTest::newRow("just left") << 0 << 75;
    QTest::newRow("left eleven minutes ago") << 11 << 0;
}

void TestSafeguards::EmptyLockLeftByAKill()
{
    QFETCH(int, ageMinutes);
    QFETCH(int, exitStatus);
    Installation installation;
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    QFile lock(path + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60 * ageMinutes), QFileDevice::FileModificationTime));
    lock.close();

    const Installation::Result run = installation.Run({Unattended});
    QCOMPARE(run.exitStatus, exitStatus);
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), exitStatus == 0 ? 1 : 0);
}

void TestSafeguards::LockTakenMidRunEndsTheScript()
{
    // Once the first step is stored, another program takes the lock. The patch is held still
    // while the lock is tried, until it is caught outside its own transactions. On a loaded
    // machine that may come only after the last step, at the history: such a try shows nothing
    // about the steps and is made again on a fresh file.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        Installation installation;
        const QString path = installation.DataFileBeside();
        DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());

        auto running = installation.Start({Unattended});
        QString seen;
        while (!seen.contains(QStringLiteral("\nstep 1 ")) && running->waitForReadyRead(30000))
            seen += QString::fromLocal8Bit(running->readAllStandardOutput());
        const pid_t patch = static_cast<pid_t>(running->processId());
        std::unique_ptr<OtherProgram> otherProgram;
        while (!otherProgram && running->state() == QProcess::Running) {
            ::kill(patch, SIGSTOP);
            otherProgram = OtherProgram::TakeAtOnce(path.toStdString(), OtherProgram::Lock::Writing);
            // What the held patch has written so far tells where the lock landed.
            while (otherProgram && running->waitForReadyRead(50))
                seen += QString::fromLocal8Bit(running->readAllStandardOutput());
            ::kill(patch, SIGCONT);
            if (!otherProgram)
                QThread::usleep(500);
        }
        QVERIFY2(otherProgram, "the patch ended before the lock could be taken");
        const bool amongSteps = !seen.contains(QStringLiteral("\nstep 56 "));
        const Installation::Result run = Installation::Finish(*running);
        otherProgram.reset();
        if (!amongSteps)
            continue;

        const QStringList out = seen.split(QLatin1Char('\n'), Qt::SkipEmptyParts) + run.out;
        QCOMPARE(run.exitStatus, 75);
        // One report, not one per later step.
        const QStringList boxes = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("Error : 3218 ")), qPrintable(run.err));
        QVERIFY(out.contains(QStringLiteral("history skipped after a failure")));
        QVERIFY(out.filter(QStringLiteral("step 56 ")).isEmpty()); // the script ended there
        QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 0);
        return;
    }
    QFAIL("in ten tries the lock never landed among the steps");
}

QTEST_GUILESS_MAIN(TestSafeguards)
#include "tst_safeguards.moc"
