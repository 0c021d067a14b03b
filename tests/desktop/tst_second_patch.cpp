// A second patch, built for the tests only from its own folder (tests/patch9901) into its own
// program by the same build function, shell and engine as patch 0613: run unattended from
// start to restore on the demo data file, and checked on disk.
#include "support/DataFixture.h"
#include "support/Files.h"
#include "support/Installation.h"

#include <QDir>
#include <QtTest>

namespace {

using Dump = std::map<std::string, DataFixture::Rows>;

// What patch 9901 writes, said again by hand as SQL: the rename with its designation in front
// of the note, the note, and the stamps of GKM and of V (no taxon "C. auris" there).
const char *const WhatThePatchWrites =
    "UPDATE GKMBASE SET TAXA = 'Eggerthella lenta' WHERE ID = 16;"
    "UPDATE GKMINFO SET Comment = 'Previously designated as E. lentum. ' || Comment WHERE ID = 16;"
    "UPDATE TLWINFO SET Comment = 'Pigmented Prevotella of the oral cavity; the test patch''s note.' WHERE ID = 38;"
    "UPDATE Panels SET lastupdated = '2099-01-09', DBVersion = '9.01' WHERE panelcode IN ('GKM', 'V');";

QString LastLine(const Installation::Result &run)
{
    return run.out.isEmpty() ? QString() : run.out.last();
}

} // namespace

class TestSecondPatch : public QObject {
    Q_OBJECT

private slots:
    void FromDryRunToRestore();
};

void TestSecondPatch::FromDryRunToRestore()
{
    Installation installation(Program::Linux, QStringLiteral(ORVA_SECOND_PROGRAM_PATH));
    QCOMPARE(installation.ProgramFileName(), QStringLiteral("ORVAPatch-9901"));
    const QDir folder(installation.Folder());
    const std::string path = installation.DataFileBeside().toStdString();
    const std::string backup = folder.filePath(QStringLiteral("ORVAData-before-9901.mdb")).toStdString();
    const std::string kept = folder.filePath(QStringLiteral("ORVAData-after-9901.mdb")).toStdString();
    DataFixture::Execute(path, DataFixture::DemoSql());
    const std::string originalBytes = ContentOf(path);
    const Dump original = DataFixture::Dump(path);
    const std::vector<std::string> filesBefore = Listing(folder.path().toStdString());

    QCOMPARE(LastLine(installation.Run({QStringLiteral("--version")})), QStringLiteral("ORVAPatch-9901 1.0.0.901"));

    // Neither a dry run nor a check writes anything, and both see the patch to do.
    const Installation::Result dryRun = installation.Run({QStringLiteral("--dry-run")});
    QCOMPARE(dryRun.exitStatus, 3);
    QVERIFY2(LastLine(dryRun).startsWith(QStringLiteral("result outcome=would-change exit=3 rows=")), qPrintable(LastLine(dryRun)));
    const Installation::Result checkBefore = installation.Run({QStringLiteral("--check")});
    // Six rows: the taxon, its note, the other note, two panels and the history row; the five
    // places are the two steps, the two stamps and the history.
    QCOMPARE(checkBefore.exitStatus, 3);
    QVERIFY(checkBefore.out.contains(QStringLiteral(
        "summary renamed 1, notes written 2, not found 0, failed 0, rows changed 6: "
        "Check: the data file is not at Patch 9901; nothing was written.")));
    QVERIFY2(LastLine(checkBefore).endsWith(QStringLiteral(" differing=5 first=\"step 1 GKM; step 2 TLW; stamp GKM\"")),
             qPrintable(LastLine(checkBefore)));
    QCOMPARE(ContentOf(path), originalBytes);
    QCOMPARE(Listing(folder.path().toStdString()), filesBefore);

    // The patch: its rows, its history row, and the copy of the file as it was.
    const Installation::Result patch = installation.Run({QStringLiteral("--unattended")});
    QCOMPARE(patch.exitStatus, 0);
    QCOMPARE(patch.err, QString());
    QVERIFY2(LastLine(patch).startsWith(QStringLiteral("result outcome=applied exit=0 rows=6 failed=0 backup=%1 ")
                                            .arg(installation.Recorded(QString::fromStdString(backup)))),
             qPrintable(LastLine(patch)));
    const std::string expectedPath = folder.filePath(QStringLiteral("expected.sqlite")).toStdString();
    DataFixture::Execute(expectedPath, DataFixture::DemoSql() + WhatThePatchWrites);
    const Value runDate = DataFixture::QueryValue(path, "SELECT Date FROM updates WHERE Reason = 'Patch 9901'");
    DataFixture::Execute(expectedPath, "INSERT INTO updates (Date, Minor, Build, Reason) VALUES ('" + runDate.ToText()
                                           + "', 0, 901, 'Patch 9901');");
    const Dump patched = DataFixture::Dump(path);
    QCOMPARE(patched, DataFixture::Dump(expectedPath));
    QCOMPARE(ContentOf(backup), originalBytes);

    // At Patch 9901 now: the check says so, and a second run changes nothing and copies nothing.
    QCOMPARE(installation.Run({QStringLiteral("--check")}).exitStatus, 0);
    const std::vector<std::string> filesPatched = Listing(folder.path().toStdString());
    const Installation::Result rerun = installation.Run({QStringLiteral("--unattended")});
    QCOMPARE(rerun.exitStatus, 0);
    QVERIFY(rerun.out.contains(QStringLiteral("summary renamed 0, notes written 0, not found 1, failed 0, rows changed 0: "
                                              "Patch 9901 was already applied; nothing was changed.")));
    QCOMPARE(DataFixture::Dump(path), patched);
    QCOMPARE(Listing(folder.path().toStdString()), filesPatched);

    // The restore puts the original rows back and keeps the patched file beside them.
    const Installation::Result restore = installation.Run({QStringLiteral("--restore")});
    QCOMPARE(restore.exitStatus, 0);
    QVERIFY2(LastLine(restore).startsWith(QStringLiteral("result outcome=restored exit=0 ")), qPrintable(LastLine(restore)));
    QCOMPARE(DataFixture::Dump(path), original);
    QCOMPARE(DataFixture::Dump(kept), patched);
}

QTEST_GUILESS_MAIN(TestSecondPatch)
#include "tst_second_patch.moc"
