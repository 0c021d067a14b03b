// The built program interrupted, by a write that fails or by being killed, and then run again:
// every step is stored whole or not at all, and the second run finishes what the first began;
// a restore killed at any moment leaves the patched or the restored file, never half of one.
#include "support/BothPrograms.h"
#include "support/DataFixture.h"
#include "support/Installation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

namespace {

using Dump = std::map<std::string, DataFixture::Rows>;

const QString Unattended = QStringLiteral("--unattended");

// The journal a data file has when the compendium opens it after the run, and nothing the
// engine keeps beside it: a patch gives the file back as it found it.
void CheckJournalGivenBack(const QString &path)
{
    for (const char *beside : {"-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(path + QLatin1String(beside)), beside);
    QCOMPARE(DataFixture::QueryValue(path.toStdString(), "PRAGMA journal_mode").AsText(), std::string("delete"));
}

} // namespace

class TestInterruptions : public QObject {
    Q_OBJECT

private slots:
    void InitTestCase();
    void FailedWriteUndoesItsStep_data();
    void FailedWriteUndoesItsStep();
    void KilledRunsThenOneToTheEnd_data();
    void KilledRunsThenOneToTheEnd();
    void KilledAmidTheStepsLeavesItsLog();
    void KilledAfterTheHistoryGivesTheJournalBack_data();
    void KilledAfterTheHistoryGivesTheJournalBack();
    void KilledRestoresLeaveAWholeFile_data();
    void KilledRestoresLeaveAWholeFile();

private:
    Dump cleanRun_; // the demo file after one uninterrupted run of the Linux program
    std::map<Program, qint64> cleanRunMs_; // how long that run takes, by program
};

void TestInterruptions::InitTestCase()
{
    for (const Program program : Programs) {
        Installation installation(program);
        DataFixture::Execute(installation.DataFileBeside().toStdString(), DataFixture::DemoSql());
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
        cleanRunMs_[program] = timer.elapsed();
        const Dump rows = DataFixture::Dump(installation.DataFileBeside().toStdString());
        if (program == Program::Linux)
            cleanRun_ = rows;
        else
            QVERIFY(rows == cleanRun_); // the Windows program's rows are the Linux program's
    }
}

void TestInterruptions::FailedWriteUndoesItsStep_data()
{
    QTest::addColumn<QString>("refused");  // the one write a trigger refuses
    QTest::addColumn<QStringList>("rows"); // the step's rows, which must stay as they were
    QTest::addColumn<QString>("undone");   // the log's record of the step undone; empty: none

    const auto refuse = [](const QString &table, const QString &when) {
        return QStringLiteral("CREATE TRIGGER refuse BEFORE %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            .arg(table, when);
    };
    // Step 1 renames "B. capillosus" (TLW 4) and puts the designation in front of its note.
    const QStringList taxon4 = {QStringLiteral("SELECT * FROM TLWBASE WHERE ID = 4"),
                                QStringLiteral("SELECT * FROM TLWINFO WHERE ID = 4")};
    // Step 2 renames "B. distasonis" (TLW 5), then replaces its note.
    const QStringList taxon5 = {QStringLiteral("SELECT * FROM TLWBASE WHERE ID = 5"),
                                QStringLiteral("SELECT * FROM TLWINFO WHERE ID = 5")};
    QTest::newRow("rename with designation: the designation fails")
        << refuse(QStringLiteral("UPDATE ON TLWINFO"), QStringLiteral("OLD.ID = 4")) << taxon4 << "step 1 TLW undone";
    QTest::newRow("rename then note: the rename fails")
        << refuse(QStringLiteral("UPDATE ON TLWBASE"), QStringLiteral("OLD.ID = 5")) << taxon5 << "step 2 TLW undone";
    QTest::newRow("rename then note: the note fails")
        << refuse(QStringLiteral("UPDATE ON TLWINFO"), QStringLiteral("OLD.ID = 5")) << taxon5 << "step 2 TLW undone";
    // Step 35 finds "B. caccae (3452A)" (TLW 2) by name and replaces its note.
    QTest::newRow("lookup then note: the note fails")
        << refuse(QStringLiteral("UPDATE ON TLWINFO"), QStringLiteral("OLD.ID = 2"))
        << QStringList{QStringLiteral("SELECT * FROM TLWINFO WHERE ID = 2")} << "step 35 TLW undone";
    QTest::newRow("panel stamp fails")
        << refuse(QStringLiteral("UPDATE ON Panels"), QStringLiteral("OLD.panelcode = 'GKM'"))
        << QStringList{QStringLiteral("SELECT * FROM Panels WHERE panelcode = 'GKM'")} << "";
    QTest::newRow("history row fails") << refuse(QStringLiteral("INSERT ON updates"), QStringLiteral("1"))
                                       << QStringList{QStringLiteral("SELECT * FROM updates")} << "";
}

void TestInterruptions::FailedWriteUndoesItsStep()
{
    QFETCH(QString, refused);
    QFETCH(QStringList, rows);
    QFETCH(QString, undone);
    Installation installation;
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    DataFixture::Execute(path.toStdString(), refused.toStdString());
    std::vector<DataFixture::Rows> before;
    for (const QString &query : rows)
        before.push_back(DataFixture::Query(path.toStdString(), query.toStdString()));

    const Installation::Result first = installation.Run({Unattended});
    QCOMPARE(first.exitStatus, 1);
    QVERIFY2(first.err.contains(QStringLiteral("refused")), qPrintable(first.err));
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(DataFixture::Query(path.toStdString(), rows.at(i).toStdString()), before.at(static_cast<std::size_t>(i)));
    QCOMPARE(DataFixture::PatchHistoryRows(path.toStdString()), 0);
    QCOMPARE(first.out.filter(QRegularExpression(QStringLiteral(" undone$"))),
             undone.isEmpty() ? QStringList() : QStringList{undone});

    DataFixture::Execute(path.toStdString(), "DROP TRIGGER refuse;");
    const Installation::Result second = installation.Run({Unattended});
    QVERIFY2(second.exitStatus == 0, qPrintable(second.err));
    QCOMPARE(DataFixture::Dump(path.toStdString()), cleanRun_);
}

void TestInterruptions::KilledRunsThenOneToTheEnd_data()
{
    AddProgramColumns();
    for (const Program program : Programs)
        ProgramRow(program, "the demo file");
}

void TestInterruptions::KilledRunsThenOneToTheEnd()
{
    QFETCH_PROGRAM(program);
    Installation installation(program);
    const QString path = installation.DataFileBeside();
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());

    for (int kill = 0; kill < 5; ++kill) {
        const auto running = installation.Start({Unattended});
        const qint64 delayMs = QRandomGenerator::global()->bounded(cleanRunMs_[program] + 1);
        qInfo("kill %d after %lld ms", kill + 1, delayMs);
        QThread::msleep(static_cast<unsigned long>(delayMs));
        running->kill();
        QVERIFY(running->waitForFinished());
    }
    const Installation::Result last = installation.Run({Unattended});
    QVERIFY2(last.exitStatus == 0, qPrintable(last.err));
    QCOMPARE(DataFixture::QueryValue(path.toStdString(), "PRAGMA integrity_check").AsText(), std::string("ok"));
    QCOMPARE(DataFixture::Dump(path.toStdString()), cleanRun_);
    CheckJournalGivenBack(path);
}

void TestInterruptions::KilledAmidTheStepsLeavesItsLog()
{
    // Killed once a step is stored, a run leaves the file in write-ahead mode with its stored
    // steps in the log beside it. The next run takes them in, completes the patch, and gives the
    // file its rollback journal back, going by the copy from before the patch. A kill that
    // comes only after the history record is the next case, and is tried again on a fresh file.
    for (int attempt = 1; attempt <= 10; ++attempt) {
        Installation installation;
        const QString path = installation.DataFileBeside();
        DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
        const auto running = installation.Start({Unattended});
        QString seen = Installation::OutputUntil(*running, QStringLiteral("\nstep 3 "));
        running->kill();
        QVERIFY(running->waitForFinished());
        seen += QString::fromLocal8Bit(running->readAllStandardOutput());
        if (seen.contains(QStringLiteral("\nhistory ")))
            continue;
        QVERIFY(QFile::exists(path + QStringLiteral("-wal")));

        const Installation::Result last = installation.Run({Unattended});
        QVERIFY2(last.exitStatus == 0, qPrintable(last.err));
        QCOMPARE(DataFixture::Dump(path.toStdString()), cleanRun_);
        CheckJournalGivenBack(path);
        return;
    }
    QFAIL("in ten tries the kill never landed among the steps");
}

void TestInterruptions::KilledAfterTheHistoryGivesTheJournalBack_data()
{
    AddProgramColumns();
    for (const Program program : Programs)
        ProgramRow(program, "the demo file");
}

void TestInterruptions::KilledAfterTheHistoryGivesTheJournalBack()
{
    // Killed between its history record and the close, a run leaves the patched file in
    // write-ahead mode. The next run finds the patch in the history and changes no row, yet
    // gives the file back the rollback journal its copy from before the patch has.
    QFETCH_PROGRAM(program);
    Installation installation(program);
    const std::string path = installation.DataFileBeside().toStdString();
    DataFixture::Execute(path, DataFixture::DemoSql());
    QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
    DataFixture::Execute(path, "PRAGMA journal_mode = WAL;");
    QCOMPARE(DataFixture::QueryValue(path, "PRAGMA journal_mode").AsText(), std::string("wal"));

    const Installation::Result again = installation.Run({Unattended});
    QVERIFY2(again.exitStatus == 0, qPrintable(again.err));
    QCOMPARE(again.out.filter(QStringLiteral("result outcome=already-applied ")).size(), 1);
    QCOMPARE(DataFixture::Dump(path), cleanRun_);
    CheckJournalGivenBack(installation.DataFileBeside());
}

void TestInterruptions::KilledRestoresLeaveAWholeFile_data()
{
    AddProgramColumns();
    for (const Program program : Programs)
        ProgramRow(program, "the demo file");
}

void TestInterruptions::KilledRestoresLeaveAWholeFile()
{
    QFETCH_PROGRAM(program);
    Installation installation(program);
    const QString path = installation.DataFileBeside();
    const QString kept = QDir(installation.Folder()).filePath(QStringLiteral("ORVAData-after-0613.mdb"));
    DataFixture::Execute(path.toStdString(), DataFixture::DemoSql());
    const Dump original = DataFixture::Dump(path.toStdString());
    QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
    QCOMPARE(DataFixture::Dump(path.toStdString()), cleanRun_);
    // Back to the patched file. Whatever a killed restore left beside it (the patched file it
    // kept, its half-made copy, a lock file) stays for the next restore to complete from.
    const auto patchAgain = [&] {
        if (DataFixture::Dump(path.toStdString()) == original)
            QCOMPARE(installation.Run({Unattended}).exitStatus, 0);
    };
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(installation.Run({QStringLiteral("--restore")}).exitStatus, 0);
    const qint64 restoreMs = timer.elapsed();
    QCOMPARE(DataFixture::Dump(path.toStdString()), original);

    for (int kill = 0; kill < 12; ++kill) {
        patchAgain();
        const auto running = installation.Start({QStringLiteral("--restore")});
        const qint64 delayMs = QRandomGenerator::global()->bounded(restoreMs + 1);
        qInfo("kill %d after %lld ms", kill + 1, delayMs);
        QThread::msleep(static_cast<unsigned long>(delayMs));
        running->kill();
        QVERIFY(running->waitForFinished());
        QCOMPARE(DataFixture::QueryValue(path.toStdString(), "PRAGMA integrity_check").AsText(), std::string("ok"));
        const Dump now = DataFixture::Dump(path.toStdString());
        QVERIFY2(now == original || now == cleanRun_, "the data file is neither the patched nor the restored one");
        // The next restore completes what the killed one began.
        const Installation::Result completed = installation.Run({QStringLiteral("--restore")});
        QVERIFY2(completed.exitStatus == 0, qPrintable(completed.err));
        QCOMPARE(DataFixture::Dump(path.toStdString()), original);
        QCOMPARE(DataFixture::Dump(kept.toStdString()), cleanRun_);
    }
    patchAgain();
    const Installation::Result last = installation.Run({QStringLiteral("--restore")});
    QVERIFY2(last.exitStatus == 0, qPrintable(last.err));
    QCOMPARE(DataFixture::Dump(path.toStdString()), original);
}

QTEST_GUILESS_MAIN(TestInterruptions)
#include "tst_interruptions.moc"
