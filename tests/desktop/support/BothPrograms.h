#pragma once

#include "support/Installation.h"

#include <QtTest>

// Tables whose rows run with the Linux program and with the x86 Windows program under Wine: a
// row is added once, and runs with both but where it says why it cannot apply on Windows.

// The two columns such a table starts with: the program, and why the row cannot apply to it.
void AddProgramColumns();
// A row for the program; its tag names the Windows program.
QTestData &ProgramRow(Program program, const char *name, const QString &notOnWindows = {});

// Why a row that holds the patch's own lock from here cannot apply to the Windows program.
extern const QString PatchLockNotOnWindows;

// In the test: the row's program into a variable of that name, the row skipped with its reason
// where it cannot apply.
#define QFETCH_PROGRAM(program)                                                                    \
    QFETCH(Program, program);                                                                      \
    do {                                                                                           \
        QFETCH(QString, notOnWindows);                                                             \
        if (!notOnWindows.isEmpty())                                                               \
            QSKIP(qPrintable(notOnWindows));                                                       \
    } while (false)
