#pragma once

#include "foundation/BuildTarget.h"

#include <string>
#include <vector>

// What the command line asks for.
struct ProgramOptions {
    bool unattended = false; // --unattended: the patch without a window, a log on standard output
    bool dryRun = false;     // --dry-run: what the patch would change, on a copy; never a window,
                             // and nothing written beside the data file (no backup, no lock)
    bool restore = false;    // --restore: the backup put back in the data file's place
    bool check = false;      // --check: whether the data file is as the patch leaves it, read
                             // only; never a window, no lock, nothing written or copied
    bool verbose = false;    // --verbose: the window's texts go to the log too
    bool noBackup = false;   // --no-backup: no copy of the data file before the first write
    bool help = false;       // --help
    bool version = false;    // --version
    std::string dataFile;    // --data-file PATH: the only file tried; empty: beside the program,
                             // then the DataPath setting
    std::string logFile;     // --log FILE: the log's records appended there too; empty: none
    std::string refused;     // the first argument not understood; empty when all were

    bool WithoutWindow() const { return unattended || dryRun || restore || check; }
};

// The arguments after the program's name. With windowsSpellings (a build for Windows), the
// switches deployment tools pass there are understood too: /quiet, /q, /S and /silent for
// --unattended, /log FILE for --log FILE, /check for --check, /? for --help.
ProgramOptions ParseArguments(const std::vector<std::string> &arguments, bool windowsSpellings = false);


// Every option and every exit status; lines end with LF.
std::string UsageText();
// The first argument not understood, then the usage.
std::string RefusalText(const ProgramOptions &options);
// The program's name and version, e.g. "ORVAPatch-0613 1.0.0.771".
std::string VersionLine();
