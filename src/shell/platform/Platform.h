#pragma once

#include "foundation/Value.h"
#include "shell/platform/Today.h"
#include "shell/ProgramOptions.h"

#include <functional>
#include <string>

class LockFile;
class MessageBox;
class ProgramStarter;
class SettingsStore;
class TemporaryFolder;

// What the program reaches of its platform.
struct Platform {
    MessageBox &messageBox;
    ProgramStarter &programStarter;
    SettingsStore &settings;
    LockFile &lockFile;                    // beside the data file, while Apply runs
    TemporaryFolder &scratchFolder;        // a dry run's copy of the data file
    std::string programFolder;             // the folder of the running program, native separators
    ProgramOptions options = {};           // the command line's
    std::function<DateTime()> today = Today;
    // Whether the Microsoft Access ODBC driver of the other bitness (32-bit for a 64-bit
    // program, and the reverse) is installed; only Windows has one.
    std::function<bool()> otherBitnessAccessDriver = [] { return false; };
};

// The same platform, with its message boxes shown through another.
inline Platform WithMessageBox(const Platform &platform, MessageBox &messageBox)
{
    return Platform{messageBox,           platform.programStarter, platform.settings,
                    platform.lockFile,    platform.scratchFolder,  platform.programFolder,
                    platform.options,     platform.today,          platform.otherBitnessAccessDriver};
}
