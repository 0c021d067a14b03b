#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for.
struct ProgramOptions {
    bool unattended = false; // --unattended: the patch without a window, a log on standard output
    bool dryRun = false;     // --dry-run: what the patch would change, on a copy; never a window,
                             // and nothing written beside the data file (no backup, no lock)
    bool verbose = false;    // --verbose: the window's texts go to the log too
    bool noBackup = false;   // --no-backup: no copy of the data file before the first write
    bool help = false;       // --help
    bool version = false;    // --version
    QString dataFile;        // --data-file PATH: the only file tried; empty: beside the program,
                             // then the DataPath setting
    QString refused;         // the first argument not understood; empty when all were

    bool withoutWindow() const { return unattended || dryRun; }
};

// The arguments after the program's name.
ProgramOptions parseArguments(const QStringList &arguments);

// Every option and every exit status; lines end with LF.
QString usageText();
// The first argument not understood, then the usage.
QString refusalText(const ProgramOptions &options);
// The program's name and version, e.g. "ORVAPatch-0613 1.0.0.771".
QString versionLine();
