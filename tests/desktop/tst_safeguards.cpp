// What the built program secures before its first write: a damaged, held or unwritable data
// file is left as it was, a copy is made first, and two copies never patch one file together.
#include "support/BothPrograms.h"
#include "support/DataFixture.h"
#include "support/FileStates.h"
#include "support/Files.h"
#include "support/Installation.h"
#include "support/OtherProgram.h"
#include "support/Unwritable.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every run that is meant to patch passes this flag; the dry-run rows pass "--dry-run" on its own
// instead.
const QString Unattended = QStringLiteral("--unattended");

// The copy of the data file as it was before the patch, kept in the data file's own folder; a
// second copy, made when this name is taken by something else, carries "-2" before the extension.
QString BackupOf(const Installation &installation)
{
    return QDir(installation.Folder()).filePath(QStringLiteral("ORVAData-before-0613.mdb"));
}

// Every standard output line that begins with "backup ", a "backup none" record included, so a
// check that this is empty asserts that the run printed no backup record at all.
QStringList BackupRecords(const Installation::Result &run)
{
    return run.out.filter(QRegularExpression(QStringLiteral("^backup ")));
}

// True only when this process runs as root and runuser is on the PATH. Root is not held back by
// file modes, so the permission cases must run the program as an unprivileged user for those modes
// to bite.
bool CanRunAsAnotherUser()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty();
}

// A launcher prefix that runs the rest of the command line as the user nobody.
const QStringList AsNobody = {QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};

} // namespace

// Each test builds its own installation holding the demo data, runs the built program once or
// more, and then checks its exit status, its printed records, the data file's bytes or rows, and
// what is left in the data file's folder.
class TestSafeguards : public QObject {
    Q_OBJECT

private slots:
    void NothingWrittenWhenUnsafe_data();
    void NothingWrittenWhenUnsafe();
    void BackupBeforeTheFirstWrite();
    void OneCopyAtATime();
    void WhatARunLeaves_data();
    void WhatARunLeaves();
    void FileHeldWholeWhileTheStepsRun();
};

void TestSafeguards::NothingWrittenWhenUnsafe_data()
{
    // One of "damaged", "locked", "backup blocked", or a name that starts with "read-only"; the
    // test sets the case up by these exact texts.
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message"); // what standard error must tell
    QTest::addColumn<int>("exitStatus");  // try again later (75), fix the permissions (77), or call support (1)

    // A damaged table ends the run with 1, the status that asks the user to call support.
    QTest::newRow("damaged file") << "damaged" << "Error : 3049 The data file is damaged" << 1;
    QTest::newRow("in use by another program") << "locked"
        << "Error : 3045 The data file is in use by another program; close the compendium and try again" << 75;
    QTest::newRow("read-only file") << "read-only file" << "Error : 3027 The data file or its folder cannot be written" << 77;
    QTest::newRow("folder without write access") << "read-only folder" << "Error : 3027 The data file's folder cannot be written" << 77;
    // Only the start of the message is given, because the test checks that standard error contains
    // it.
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
    // Empty, so the program is started directly, except in the read-only cases.
    QStringList launcher;
    if (condition == QLatin1String("damaged")) {
        DamageTable(path.toStdString(), "TLWINFO");
    } else if (condition.startsWith(QLatin1String("read-only"))) {
        if (!CanRunAsAnotherUser())
            QSKIP("needs root and runuser to run the program as an unprivileged user");
        launcher = AsNobody;
        // The two read-only cases swap which of the folder and the file others may write.
        // "read-only file" gives the folder rwx---rwx (0707) and the file rw----r-- (0604);
        // "read-only folder" gives the folder rwx---r-x (0705) and the file rw----rw- (0606).
        // Group bits are none in both.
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
    // The exact bytes, so that any write at all, even one that leaves the rows as they were, fails
    // the comparison at the end.
    const std::string before = ContentOf(path.toStdString());
    // The folder's names before the run; the run must add no copy, lock or journal to them.
    const std::vector<std::string> filesBefore = Listing(installation.Folder().toStdString());
    // Taken last: reading the file in this process would drop this process's locks on it.
    std::unique_ptr<OtherProgram> otherProgram;
    // The other program holds a writing lock for as long as the object lives, so the run meets a
    // file that is in use.
    if (condition == QLatin1String("locked"))
        otherProgram = std::make_unique<OtherProgram>(path.toStdString(), OtherProgram::Lock::Writing);

    // The launcher is empty unless this is a read-only case.
    const Installation::Result run = installation.Run({Unattended}, launcher);
    // The lock is released only after the run, and before the file is read for the checks.
    otherProgram.reset();

    // The failure message carries both output and error, so a wrong status shows what the program
    // printed.
    QVERIFY2(run.exitStatus == exitStatus, qPrintable(run.out.join(QLatin1Char('\n')) + run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Nothing was written to ") + path));
    // The line before the last must end with the user's notice; the last line is the
    // machine-readable result record.
    QVERIFY(run.out.at(run.out.size() - 2).endsWith(QStringLiteral("Patch was not applied.")));
    // With the "locked" row this reads "result outcome=not-applied exit=75 rows=0 failed=1
    // backup=none data-file=" and then the data file's path.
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
    // The rows before any patch; the backup copy must hold exactly these.
    const auto original = DataFixture::Dump(path.toStdString());

    const Installation::Result first = installation.Run({Unattended});
    QCOMPARE(first.exitStatus, 0);
    // Exactly one backup record, and it names the copy's full path.
    QCOMPARE(BackupRecords(first), QStringList{QStringLiteral("backup ") + BackupOf(installation)});
    QCOMPARE(DataFixture::Dump(BackupOf(installation).toStdString()), original);
    // Proof that the first run really changed the file, so the copy above is from before that
    // change.
    QVERIFY(DataFixture::Dump(path.toStdString()) != original);

    // A re-run keeps the copy of the file as it was before the patch.
    const std::string firstCopy = ContentOf(BackupOf(installation).toStdString());
    // On a re-run the patch is already in the history; the copy's bytes must not be replaced by
    // the patched file's.
    QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
    QCOMPARE(ContentOf(BackupOf(installation).toStdString()), firstCopy);

    // A separate installation, so that a copy left by the runs above cannot be mistaken for one
    // made here.
    Installation withoutBackup;
    DataFixture::Execute(withoutBackup.DataFileBeside().toStdString(), DataFixture::DemoSql());
    const Installation::Result unsaved = withoutBackup.Run({Unattended, QStringLiteral("--no-backup")});
    QCOMPARE(unsaved.exitStatus, 0);
    QVERIFY(BackupRecords(unsaved).isEmpty());
    QVERIFY(!QFileInfo::exists(BackupOf(withoutBackup)));
    // Leaving out the copy changes nothing else: the rows equal those of the file patched with a
    // copy.
    QCOMPARE(DataFixture::Dump(withoutBackup.DataFileBeside().toStdString()), DataFixture::Dump(path.toStdString()));
}

void TestSafeguards::OneCopyAtATime()
{
    // The first copy waits for a write lock another program holds; a second one started meanwhile,
    // through another name of the same file (a symbolic link elsewhere, a hard link beside it),
    // finds the first at work and leaves the file alone.
    for (const bool hardLink : {false, true}) {
        Installation installation;
        const QString path = installation.DataFileBeside();
        DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
        QTemporaryDir elsewhere;
        // A hard link must sit in the same folder, so it gets a name of its own there; a symbolic
        // link goes to a temporary folder under the data file's own name.
        const QString link = hardLink ? QDir(installation.Folder()).filePath(QStringLiteral("Other.mdb"))
                                      : QDir(elsewhere.path()).filePath(QStringLiteral("ORVAData.mdb"));
        // ::link returns 0 when it makes the hard link, and QFile::link makes the symbolic one.
        QVERIFY(hardLink ? ::link(path.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0 : QFile::link(path, link));
        // Held from before the first run starts, so that the first run stays waiting with its own
        // lock taken.
        auto otherProgram = std::make_unique<OtherProgram>(path.toStdString(), OtherProgram::Lock::Writing);
        auto first = installation.Start({Unattended});
        // Polls until the first run's lock file appears beside the real file, so the second run
        // starts only once the first is at work.
        QTRY_VERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
        // The second run is given the link rather than the real path, so it has to see through the
        // link to find the first run's lock.
        const Installation::Result second = installation.Run({Unattended, QStringLiteral("--data-file"), link});
        // Let go only after the second run has ended, so the second run never found the file free.
        otherProgram.reset();
        const Installation::Result firstRun = Installation::Finish(*first);
        // 75 is the "try again later" status.
        QCOMPARE(second.exitStatus, 75);
        QVERIFY2(second.err.contains(QStringLiteral("Error : 3045 The patch is already running on this data file.")),
                 qPrintable(second.err));
        QCOMPARE(firstRun.exitStatus, 0);
        // A single history row shows that only the first run patched.
        QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 1);
        // The second left no lock or copy of its own beside the name it was given.
        QVERIFY(!QFileInfo::exists(link + QStringLiteral(".lock")));
    }

    // Started together, however they meet, the two add one history row.
    Installation together;
    DataFixture::Execute(together.DataFileBeside().toStdString(), DataFixture::DemoSql());
    // The two are started without waiting on each other, so either may get the lock first.
    auto one = together.Start({Unattended});
    auto other = together.Start({Unattended});
    // The one that finds the other at work may try again later.
    const QList<int> statuses = {Installation::Finish(*one).exitStatus, Installation::Finish(*other).exitStatus};
    // Both may end with 0: one that arrives after the other has finished finds the patch in the
    // history and ends with 0 as well. Any status other than 0 or 75 fails.
    QVERIFY(statuses.contains(0));
    QVERIFY(statuses.count(0) + statuses.count(75) == 2);
    // However the two met, the patch was recorded once.
    QCOMPARE(DataFixture::PatchHistoryRows(together.DataFileBeside().toStdString()), 1);
}

void TestSafeguards::WhatARunLeaves_data()
{
    // One row per program is added through ProgramRow below, with these columns after the
    // program's.
    AddProgramColumns();
    QTest::addColumn<QString>("before");     // what stands on disk, or holds the file, when the run starts
    QTest::addColumn<QStringList>("arguments");
    // 2, 3, 73, 75 and 77 occur below besides 0.
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QStringList>("shows");  // texts of the run's output and error; FOLDER: the data file's folder
    // Whether the data file afterwards holds the patch's rename of "B. capillosus", and, where the
    // file can be compared, its single history row.
    QTest::addColumn<bool>("patched");
    QTest::addColumn<QString>("copy");       // the file that holds the data file as it was; empty: none
    QTest::addColumn<QStringList>("after");  // the data file's folder afterwards (the temporary folder as before)

    // Why a row cannot apply to the Windows program under Wine.
    const QString noFifo = QStringLiteral("Windows has no FIFO in a folder");
    // The same cases are given for each program; a third ProgramRow argument is the reason a row
    // cannot apply to that program.
    for (const Program program : Programs) {
        const QStringList run = {Unattended};
        const QStringList dryRun = {QStringLiteral("--dry-run")};
        const QString data = QStringLiteral("ORVAData.mdb");
        const QString backup = QStringLiteral("ORVAData-before-0613.mdb");
        // Where the copy goes when the backup's name is taken by something other than the file as
        // it was before the patch.
        const QString nextBackup = QStringLiteral("ORVAData-before-0613-2.mdb");
        const QString inUse = QStringLiteral("Error : 3045 The data file is in use by another program; close the compendium and try again");
        // FOLDER stands for the data file's folder and is replaced in the test, as the program
        // spells that folder.
        const QString nothingWritten = QStringLiteral("Nothing was written to FOLDER/ORVAData.mdb");

        // An empty file, a folder, a patched copy, a link to the data file, another laboratory's
        // file and a half-patched copy are all left alone under the backup's name; the run makes
        // its copy under the next name, so both names stay in the folder.
        ProgramRow(program, "empty file under the backup's name") << "empty backup" << run << 0
            << QStringList{"backup FOLDER/" + nextBackup} << true << nextBackup << QStringList{backup, nextBackup, data};
        ProgramRow(program, "folder under the backup's name") << "folder backup" << run << 0
            << QStringList{"backup FOLDER/" + nextBackup} << true << nextBackup << QStringList{backup, nextBackup, data};
        ProgramRow(program, "patched copy under the backup's name") << "patched backup" << run << 0
            << QStringList{"backup FOLDER/" + nextBackup} << true << nextBackup << QStringList{backup, nextBackup, data};
        // A copy whose bytes are the data file's is taken as the copy and kept, and the backup
        // record names it.
        ProgramRow(program, "copy from before the patch, kept") << "earlier backup" << run << 0
            << QStringList{"backup FOLDER/" + backup} << true << backup << QStringList{backup, data};
        // The data file carries one of the patch's renames, yet the earlier copy of it as it was
        // still counts, and the patch completes the file.
        ProgramRow(program, "copy from before the patch, kept for a half-patched file") << "half patched" << run << 0
            << QStringList{"backup FOLDER/" + backup} << true << backup << QStringList{backup, data};
        ProgramRow(program, "link to the data file under the backup's name") << "linked backup" << run << 0
            << QStringList{"backup FOLDER/" + nextBackup} << true << nextBackup << QStringList{backup, nextBackup, data};
        ProgramRow(program, "another laboratory's file under the backup's name") << "other laboratory's backup" << run << 0
            << QStringList{"backup FOLDER/" + nextBackup} << true << nextBackup << QStringList{backup, nextBackup, data};
        ProgramRow(program, "half-patched copy under the backup's name") << "half-patched backup" << run << 0
            << QStringList{"backup FOLDER/" + nextBackup} << true << nextBackup << QStringList{backup, nextBackup, data};
        // The history names the patch, so the run makes no copy, changes no row and reports
        // "already-applied".
        ProgramRow(program, "patched before without a copy: none made now") << "patched without copy" << run << 0
            << QStringList{"backup none \"the data file's update history already names Patch 0613\"",
                           "result outcome=already-applied exit=0 rows=0 failed=0 backup=none"}
            << true << "" << QStringList{data};
        // Patch 0714 follows in the history, so this patch's steps are skipped; the copy from the
        // first run stays.
        ProgramRow(program, "a later patch after this one is not undone") << "later patch" << run << 0
            << QStringList{"patch skipped \"the update history records Patch 0714 after Patch 0613\"",
                           "result outcome=already-applied exit=0 rows=0 failed=0 backup=none"}
            << true << backup << QStringList{backup, data};
        // A data file named as one of the patch's own files is refused with 2, and that file is
        // left as it was.
        ProgramRow(program, "--data-file naming the backup") << "earlier backup"
            << QStringList{Unattended, "--data-file", "FOLDER/" + backup} << 2
            << QStringList{"is one of the files the patch keeps beside the data file"} << false << backup
            << QStringList{backup, data};
        // The half-made copy is named by appending ".partial" to the backup's name; named as the
        // data file it is refused like the copy itself and stays in the folder.
        ProgramRow(program, "--data-file naming a half-made copy") << "partial copy"
            << QStringList{Unattended, "--data-file", "FOLDER/" + backup + ".partial"} << 2
            << QStringList{"is one of the files the patch keeps beside the data file"} << false << ""
            << QStringList{backup + ".partial", data};
        // Each refused log target ends the run with 73 before anything is patched, and the data
        // file's folder keeps only what was there.
        ProgramRow(program, "--log naming the data file") << "nothing" << QStringList{Unattended, "--log", "FOLDER/" + data} << 73
            << QStringList{"log-file refused FOLDER/ORVAData.mdb \"it is the data file"} << false << ""
            << QStringList{data};
        ProgramRow(program, "--log naming the data file through a link") << "log link" << QStringList{Unattended, "--log", "FOLDER/patch.log"} << 73
            << QStringList{"log-file refused FOLDER/patch.log \"it is the data file"} << false << ""
            << QStringList{data, "patch.log"};
        ProgramRow(program, "--log naming the backup's name") << "nothing" << QStringList{Unattended, "--log", "FOLDER/" + backup} << 73
            << QStringList{"log-file refused FOLDER/" + backup + " \"it is named as a file the patch keeps"} << false << ""
            << QStringList{data};
        ProgramRow(program, "--log naming the lock") << "nothing" << QStringList{Unattended, "--log", "FOLDER/" + data + ".lock"} << 73
            << QStringList{"log-file refused"} << false << "" << QStringList{data};
        ProgramRow(program, "--log naming a FIFO nobody reads", noFifo) << "fifo log" << QStringList{Unattended, "--log", "FOLDER/patch.log"} << 73
            << QStringList{"log-file refused FOLDER/patch.log \"not a regular file\""} << false << ""
            << QStringList{data, "patch.log"};
        ProgramRow(program, "--log naming a device") << "nothing" << QStringList{Unattended, "--log", "/dev/null"} << 73
            << QStringList{"log-file refused /dev/null \"not a regular file\""} << false << "" << QStringList{data};
        ProgramRow(program, "--log naming a folder") << "nothing" << QStringList{Unattended, "--log", "FOLDER"} << 73
            << QStringList{"log-file refused"} << false << "" << QStringList{data};
        // Leftovers from a killed run are taken over. The empty lock file is not in the listing
        // afterwards, and the half-made copy gives way to a whole one under the backup's name.
        ProgramRow(program, "empty lock file left by a kill") << "empty lock" << run << 0 << QStringList{"history added"} << true
            << backup << QStringList{backup, data};
        ProgramRow(program, "partial copy left by a kill") << "partial copy" << run << 0 << QStringList{"backup FOLDER/" + backup}
            << true << backup << QStringList{backup, data};
        // The temporary folder a killed dry run left must be gone afterwards, which the check of
        // the program's temporary folder at the end of the test asserts.
        ProgramRow(program, "temporary folder left by a killed dry run") << "left folder" << run << 0
            << QStringList{"history added"} << true << backup << QStringList{backup, data};
        // Held by another program at the start, the file is neither patched nor copied, and the
        // run ends with 75.
        ProgramRow(program, "in use at start") << "in use" << run << 75 << QStringList{inUse, nothingWritten} << false << ""
            << QStringList{data};
        ProgramRow(program, "dry run, in use at the checks") << "writing" << dryRun << 75 << QStringList{inUse, nothingWritten}
            << false << "" << QStringList{data};
        // The lock file is the test's own and is still in the folder after the run.
        ProgramRow(program, "dry run, another patch at work", PatchLockNotOnWindows) << "another patch" << dryRun << 75
            << QStringList{"Error : 3045 The patch is already running on this data file.", nothingWritten} << false << ""
            << QStringList{data, data + ".lock"};
        ProgramRow(program, "dry run, folder without write access") << "read-only folder" << dryRun << 77
            << QStringList{"Error : 3027 The data file's folder cannot be written.", nothingWritten} << false << ""
            << QStringList{data};
        // A data file that is a FIFO cannot be read, so the dry run ends with 2.
        ProgramRow(program, "dry run, a FIFO", noFifo) << "fifo" << dryRun << 2 << QStringList{"FOLDER/ORVAData.mdb: not a readable file"}
            << false << "" << QStringList{data};
        // A dry run that would change rows ends with 3, here after meeting a hot journal left
        // beside the file.
        ProgramRow(program, "dry run, hot journal left by a kill") << "hot journal" << dryRun << 3
            << QStringList{"rows changed 99: Dry run: the patch would change"} << false << "" << QStringList{data};
        ProgramRow(program, "dry run, history in a log held open") << "log held open" << dryRun << 3
            << QStringList{"history present", "rows changed 98: Dry run: the patch would change"} << false << ""
            << QStringList{data};
    }
}

void TestSafeguards::WhatARunLeaves()
{
    QFETCH_PROGRAM(program);
    QFETCH(QString, before);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QStringList, shows);
    QFETCH(bool, patched);
    QFETCH(QString, copy);
    QFETCH(QStringList, after);
    Installation installation(program);
    const QString path = installation.DataFileBeside();
    const std::string file = path.toStdString();
    // The backup's path, where several set-ups put something under the copy's name before the run.
    const std::string backup = BackupOf(installation).toStdString();
    DataFixture::Execute(file, DataFixture::DemoSql());
    // What a copy named in the "copy" column must hold at the end.
    const auto original = DataFixture::Dump(file);
    // Where the program makes its temporary folder: one of the test's own for the Linux program,
    // Windows' own for the Windows program (Wine keeps TMPDIR for its own server).
    QTemporaryDir temporary;
    // 0x7777 sets every read, write and execute flag for owner, user, group and other, so the
    // program can use the folder even when it runs as nobody.
    QFile::setPermissions(temporary.path(), QFileDevice::Permissions(0x7777));
    const std::string scratch = program == Program::Linux ? temporary.path().toStdString()
                                                          : installation.TemporaryFolder().toStdString();
    // What is there of the program's: all of its own folder for the Linux program, the
    // program's folders in Windows' one, which the other Windows tests use too.
    const auto programsScratch = [&scratch, program] {
        std::vector<std::string> names = Listing(scratch);
        if (program != Program::Linux)
            names.erase(std::remove_if(names.begin(), names.end(),
                                       [](const std::string &name) { return name.rfind("ORVAPatch-0613-", 0) != 0; }),
                        names.end());
        return names;
    };
    // Taken before any set-up, so a folder the "left folder" case makes counts as left behind
    // unless the run removes it.
    const std::vector<std::string> scratchBefore = programsScratch();
    QStringList launcher;
    // TMPDIR sends the Linux program's temporary folder into the test's own one.
    if (program == Program::Linux)
        launcher = QStringList{QStringLiteral("env"), QStringLiteral("TMPDIR=") + temporary.path()};
    std::unique_ptr<OtherProgram> otherProgram;
    std::unique_ptr<LogWriter> logWriter;
    std::unique_ptr<Unwritable> unwritableFolder;
    DataFixture elsewhere;
    // -1 means the test holds no lock file of its own.
    int heldLock = -1;
    // A patch's own change to a taxon, made in one file only.
    const std::string oneRename = "UPDATE TLWBASE SET TAXA = 'Pseud. capillosus' WHERE TAXA = 'B. capillosus';";
    // Nothing is set up; the row tests the arguments alone.
    if (before == QLatin1String("nothing")) {
    } else if (before == QLatin1String("empty backup")) {
        WriteContent(backup, "");
    } else if (before == QLatin1String("folder backup")) {
        QVERIFY(QDir().mkpath(QString::fromStdString(backup)));
    } else if (before == QLatin1String("patched backup") || before == QLatin1String("earlier backup")) {
        // A byte-for-byte copy of the data file under the backup's name.
        WriteContent(backup, ContentOf(file));
        if (before == QLatin1String("patched backup"))
            DataFixture::Execute(backup, "INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2013-06-18', 0, 771, 'Patch 0613');");
    } else if (before == QLatin1String("half patched")) {
        WriteContent(backup, ContentOf(file));
        // The data file, not the copy, gets the one rename, so the copy still holds the file from
        // before the patch.
        DataFixture::Execute(file, oneRename);
    } else if (before == QLatin1String("linked backup")) {
        QVERIFY(QFile::link(path, QString::fromStdString(backup)));
    } else if (before == QLatin1String("other laboratory's backup") || before == QLatin1String("half-patched backup")) {
        // A copy of the file's bytes that is then changed, so it differs from the data file by one
        // row.
        WriteContent(backup, ContentOf(file));
        DataFixture::Execute(backup, before == QLatin1String("half-patched backup")
                                         ? oneRename
                                         : "UPDATE Panels SET description = 'Our own panel' WHERE panelcode = 'NH';");
    } else if (before == QLatin1String("patched without copy")) {
        // Patched once without a copy, so the run under test finds the patch in the history and no
        // copy beside it.
        QCOMPARE(installation.Run({Unattended, QStringLiteral("--no-backup")}).exitStatus, 0);
    } else if (before == QLatin1String("later patch")) {
        QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
        // A later patch in the history, and a change to a note that this patch wrote.
        DataFixture::Execute(file, "INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2014-07-14', 0, 802, 'Patch 0714');"
                                   "UPDATE TLWINFO SET Comment = 'Changed by Patch 0714.' WHERE Comment LIKE 'Previously designated as B. capillosus%';");
    } else if (before == QLatin1String("log link")) {
        QVERIFY(QFile::link(path, QDir(installation.Folder()).filePath(QStringLiteral("patch.log"))));
    } else if (before == QLatin1String("fifo log")) {
        // Nothing ever opens this FIFO for reading, so a program writing its log there would
        // block.
        QCOMPARE(::mkfifo(QDir(installation.Folder()).filePath(QStringLiteral("patch.log")).toLocal8Bit().constData(), 0644), 0);
    } else if (before == QLatin1String("empty lock")) {
        // An empty lock file with no process holding it.
        WriteContent(file + ".lock", "");
    } else if (before == QLatin1String("partial copy")) {
        WriteContent(backup + ".partial", "half a copy");
    } else if (before == QLatin1String("left folder")) {
        // Named as each program names its own; the Windows one by a process number that runs no process.
        const std::string left = scratch + (program == Program::Linux ? "/ORVAPatch-0613-a1B2c3" : "/ORVAPatch-0613-999996-0");
        QVERIFY(QDir().mkpath(QString::fromStdString(left)));
        WriteContent(left + "/ORVAData.mdb", "a copy");
    } else if (before == QLatin1String("in use")) {
        // An exclusive lock, so the file counts as in use from the start.
        otherProgram = std::make_unique<OtherProgram>(file, OtherProgram::Lock::Exclusive);
    } else if (before == QLatin1String("writing")) {
        // A writing lock, which the dry run meets at its checks.
        otherProgram = std::make_unique<OtherProgram>(file, OtherProgram::Lock::Writing);
    } else if (before == QLatin1String("another patch")) {
        // O_CLOEXEC keeps the descriptor out of the program started below, so only this process
        // holds the flock. The flock on the lock file beside the data file is what the dry run
        // must read as another patch at work.
        heldLock = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(heldLock >= 0 && ::flock(heldLock, LOCK_EX | LOCK_NB) == 0);
    } else if (before == QLatin1String("read-only folder") && program != Program::Linux) {
        unwritableFolder = std::make_unique<Unwritable>(installation.Folder().toStdString());
    } else if (before == QLatin1String("read-only folder")) {
        if (!CanRunAsAnotherUser())
            QSKIP("needs root and runuser to run the program as an unprivileged user");
        // Prefixed to the env launcher, so the command runs as nobody with TMPDIR still set.
        launcher = AsNobody + launcher;
        // As in the read-only folder case of NothingWrittenWhenUnsafe: the folder 0705, the file
        // 0606.
        QFile::setPermissions(installation.Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ReadOther | QFileDevice::ExeOther);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                        | QFileDevice::WriteOther);
    } else if (before == QLatin1String("fifo")) {
        // The data file is replaced by a FIFO under the same path.
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
    } else if (before == QLatin1String("hot journal")) {
        // The demo file is made in another fixture, and a half-written update to it is left with
        // its hot journal at the data file's path.
        const std::string crashed = elsewhere.CreateDemo();
        LeaveHotJournal(crashed, "UPDATE TLWBASE SET TAXA = 'half written';", file);
    } else if (before == QLatin1String("log held open")) {
        // Another writer keeps the history row that names the patch in a log it holds open for as
        // long as the object lives.
        logWriter = std::make_unique<LogWriter>(
            file, "INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('2013-06-18', 0, 771, 'Patch 0613');");
    }

    // Read here only where nothing of this process holds the file: reading it would drop this
    // process's locks on it.
    const bool comparable = !otherProgram && !logWriter && before != QLatin1String("fifo");
    // Empty where the file cannot be compared; no later check reads it then.
    const std::string fileBefore = comparable ? ContentOf(file) : std::string();
    // A path in the data file's folder as the program takes it and names it.
    const auto spelled = [&installation](QString text) {
        return text.replace(QStringLiteral("FOLDER/"), installation.Named(installation.Folder() + QLatin1Char('/')))
            .replace(QStringLiteral("FOLDER"), installation.Named(installation.Folder()));
    };
    QStringList spelledArguments;
    for (const QString &argument : arguments)
        spelledArguments.append(spelled(argument));
    // The arguments are spelled as the program takes them, and the launcher is empty, env, or
    // runuser before env.
    const Installation::Result run = installation.Run(spelledArguments, launcher);
    // Every lock and holder is released only after the run has ended.
    otherProgram.reset();
    logWriter.reset();
    if (heldLock >= 0)
        ::close(heldLock);

    // Output and error together, searched below for each expected text.
    const QString printed = run.out.join(QLatin1Char('\n')) + QLatin1Char('\n') + run.err;
    QVERIFY2(run.exitStatus == exitStatus, qPrintable(printed));
    // The texts as a record holds them, whether a value is quoted or bare (a Windows path always
    // is quoted, with its backslashes doubled); how records quote is the grammar's test.
    const auto unquoted = [](QString text) {
        // Both sides go through this, so "\"C:\\\\x\"" and C:\x compare alike: doubled backslashes
        // become single and quotes are dropped.
        return text.replace(QStringLiteral("\\\\"), QStringLiteral("\\")).remove(QLatin1Char('"'));
    };
    for (const QString &text : shows)
        QVERIFY2(unquoted(printed).contains(unquoted(spelled(text))), qPrintable(printed));
    // A dry run's messages name the user's file, never the temporary folder's copy.
    QVERIFY(!printed.contains(QStringLiteral("ORVAPatch-0613-")));
    // A FIFO is no database, so no row can be queried from it.
    if (before != QLatin1String("fifo")) {
        // The patch renames "B. capillosus" to this name, so one such row means the file was
        // patched.
        const Value renamed = DataFixture::QueryValue(file, "SELECT count(*) FROM TLWBASE WHERE TAXA = 'Pseud. capillosus'");
        QCOMPARE(renamed, Value(patched ? 1 : 0));
        if (comparable)
            QCOMPARE(DataFixture::PatchHistoryRows(file), patched ? 1 : 0);
    }
    // A run that refuses, or finds the file past the patch, leaves its bytes as they were.
    if (comparable && (!patched || before == QLatin1String("later patch")))
        QCOMPARE(ContentOf(file), fileBefore);
    // The Windows program's rows are the Linux program's on the same file.
    if (program != Program::Linux && comparable && patched)
        QVERIFY(DataFixture::Dump(file) == RowsTheLinuxProgramLeaves(fileBefore));
    // The copy must hold the rows of the file as it was before any set-up touched it.
    if (!copy.isEmpty())
        QVERIFY(DataFixture::Dump(QDir(installation.Folder()).filePath(copy).toStdString()) == original);
    // The program's own file is always in its folder besides the names the row lists, and the list
    // is sorted before the comparison.
    std::vector<std::string> expected = {installation.ProgramFileName().toStdString()};
    for (const QString &name : after)
        expected.push_back(name.toStdString());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(Listing(installation.Folder().toStdString()), expected);
    // The program's temporary folders are the same as before the set-up, so none is left and a
    // left one is removed.
    QCOMPARE(programsScratch(), scratchBefore);
}

void TestSafeguards::FileHeldWholeWhileTheStepsRun()
{
    // Once the steps have begun, another program can neither write nor read the file until the
    // patch lets it go: the steps are not cut off half-way, and the other program has the file
    // once the patch is done. A patch held still only after its history record let the file go
    // already: such a try shows nothing and is made again on a fresh file.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        Installation installation;
        const QString path = installation.DataFileBeside();
        DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());

        // The patch runs normally until its output shows that step 1 has begun.
        auto running = installation.Start({Unattended});
        QString seen = Installation::OutputUntil(*running, QStringLiteral("\nstep 1 "));
        // SIGSTOP holds the patch still, with whatever locks it has, while the other program tries
        // the file.
        const pid_t patch = static_cast<pid_t>(running->processId());
        ::kill(patch, SIGSTOP);
        // What the held patch has written so far tells where it was held.
        while (running->waitForReadyRead(50))
            seen += QString::fromLocal8Bit(running->readAllStandardOutput());
        // A history record already printed means the patch had let the file go, and the try tells
        // nothing.
        const bool amongSteps = !seen.contains(QStringLiteral("\nhistory "));
        // TakeAtOnce returns null when the lock cannot be taken at once; any lock it does take is
        // dropped with the temporary pointer straight away.
        const bool otherCouldWrite = OtherProgram::TakeAtOnce(path.toStdString(), OtherProgram::Lock::Writing) != nullptr;
        const bool otherCouldRead = OtherProgram::TakeAtOnce(path.toStdString(), OtherProgram::Lock::Reading) != nullptr;
        ::kill(patch, SIGCONT);
        const Installation::Result run = Installation::Finish(*running);
        // A try held after the history record is made again on a fresh installation.
        if (!amongSteps)
            continue;

        QVERIFY(!otherCouldWrite);
        QVERIFY(!otherCouldRead);
        QCOMPARE(run.exitStatus, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // The held patch still completes every one of its 99 row changes.
        QVERIFY2(run.out.last().startsWith(QStringLiteral("result outcome=applied exit=0 rows=99 failed=0 ")),
                 qPrintable(run.out.last()));
        QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 1);
        // Once the patch has ended, another program can write the file again.
        QVERIFY(OtherProgram::TakeAtOnce(path.toStdString(), OtherProgram::Lock::Writing));
        return;
    }
    // Reached only when each of the ten stops came after the history record.
    QFAIL("in ten tries the patch was never held among its steps");
}

QTEST_GUILESS_MAIN(TestSafeguards)
#include "tst_safeguards.moc"
