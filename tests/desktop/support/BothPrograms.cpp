/*
 * Builds the two leading columns and the rows of a table that runs once per program; only a
 * Windows row can carry the reason QFETCH_PROGRAM skips it for.
 */
#include "support/BothPrograms.h"

const QString PatchLockNotOnWindows = QStringLiteral(
    "a Windows patch's lock (LockFileEx on a file gone with its last handle) cannot be held from Linux; "
    "tst_windows_program has a second Windows patch meet the first at work");

void AddProgramColumns()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("notOnWindows");
}

QTestData &ProgramRow(Program program, const char *name, const QString &notOnWindows)
{
    const QString tag = program == Program::Linux ? QString::fromUtf8(name)
                                                  : QStringLiteral("x86 under Wine: ") + QString::fromUtf8(name);
    // A Linux row keeps the bare name and an empty reason, so it never skips; a Windows row named
    // "locks" gets the tag "x86 under Wine: locks" and the given reason.
    return QTest::newRow(qPrintable(tag)) << program << (program == Program::Linux ? QString() : notOnWindows);
}
