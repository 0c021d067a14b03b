/*
 * Turns the command line into a ProgramOptions and builds the texts printed for help, refusal and
 * version. ParseArguments reads the arguments once. On request it first maps Windows spellings to
 * long forms through LongForm, and it reads options that take a value through TakeValue, which can
 * move the shared index past that value. UsageText builds its option and exit-status lists from
 * the patch definition's name and copy suffixes, and RefusalText puts the first refused argument
 * before that text.
 */
#include "shell/ProgramOptions.h"

#include "foundation/Text.h"
#include "patchengine/PatchDefinition.h"
#include "shell/ProgramVersion.h"

namespace {

// The Windows spellings, as their long forms.
std::string LongForm(const std::string &argument)
{
    // Only exact, case-sensitive matches are mapped. Anything else, such as "/log=FILE", passes
    // through unchanged and is refused later unless it is already a long form.
    if (argument == "/quiet" || argument == "/q" || argument == "/S" || argument == "/silent")
        return "--unattended";
    if (argument == "/log")
        return "--log";
    if (argument == "/check")
        return "--check";
    if (argument == "/?")
        return "--help";
    return argument;
}

// "--name VALUE" or "--name=VALUE", never an empty value. True when the argument was one of
// them; value is then empty when it was given without one.
bool TakeValue(const std::string &name, const std::vector<std::string> &arguments, std::size_t &i,
               const std::string &argument, std::string &value)
{
    // The prefix matches only the "=" form, so "--logfile" is neither "--log" nor "--log=..." and
    // falls through to the next test.
    const std::string prefix = name + "=";
    // When the name stands alone, the next argument is taken as its value whatever it is: "--log
    // --verbose" names a log file "--verbose". The index is advanced so the loop skips that value.
    // At the end of the list the value is empty, and the caller refuses it.
    if (argument == name) {
        value = i + 1 < arguments.size() ? arguments[++i] : std::string();
        return true;
    }
    // "--log=" yields an empty value, which is refused just like a missing one.
    if (StartsWith(argument, prefix)) {
        value = argument.substr(prefix.size());
        return true;
    }
    return false;
}

} // namespace

// Every argument is read, also after one that is refused, so a log file named anywhere on the
// line still gets the run's result.
ProgramOptions ParseArguments(const std::vector<std::string> &arguments, bool windowsSpellings)
{
    ProgramOptions options;
    // Only the first refusal is kept, so RefusalText names the earliest argument not understood,
    // while later arguments are still parsed.
    const auto refuse = [&](const std::string &argument) {
        if (options.refused.empty())
            options.refused = argument;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &given = arguments[i];
        // Refusals report the argument as given, e.g. "/log" rather than its long form "--log".
        const std::string argument = windowsSpellings ? LongForm(given) : given;
        std::string value;
        // A switch given twice stays set. A valued option given twice keeps the last non-empty
        // value, because an empty one is refused without overwriting it.
        if (argument == "--unattended")
            options.unattended = true;
        else if (argument == "--dry-run")
            options.dryRun = true;
        else if (argument == "--restore")
            options.restore = true;
        else if (argument == "--check")
            options.check = true;
        else if (argument == "--verbose")
            options.verbose = true;
        else if (argument == "--no-backup")
            options.noBackup = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else if (TakeValue("--data-file", arguments, i, argument, value))
            value.empty() ? refuse(given) : void(options.dataFile = value);
        else if (TakeValue("--log", arguments, i, argument, value))
            value.empty() ? refuse(given) : void(options.logFile = value);
        else
            refuse(given);
    }
    return options;
}

std::string UsageText()
{
    const PatchDefinition &patch = ThisPatch();
    const std::string name = patch.fileName;
    // With a suffix such as "-before", this reads "<name>-before<ext>" and describes the backup
    // beside the data file.
    const std::string backup = "<name>" + BackupSuffix(patch) + "<ext>";
    std::string usage =
        "usage: " + name + " [--unattended | --dry-run] [--data-file PATH] [--no-backup] [--verbose] [--log FILE]\n"
        "       " + name + " --restore [--dry-run] [--data-file PATH] [--log FILE]\n"
        "       " + name + " --check [--data-file PATH] [--log FILE]\n"
        "       " + name + " --help | --version\n"
        "Without --unattended, --dry-run, --restore or --check the patch window opens; Apply patches the data file.\n"
        "  --unattended      apply the patch without a window; a log on standard output,\n"
        "                    message boxes on standard error\n"
        "  --dry-run         show what the patch (or --restore) would change, without a\n"
        "                    window; the data file is only read\n"
        "  --restore         put the backup " + backup + " back in the data file's\n"
        "                    place, keeping the patched file as <name>" + PatchedCopySuffix(patch) + "<ext>\n"
        "  --check           say whether the data file is at " + patch.name + ", reading it only: no\n"
        "                    lock, no copy, nothing written; works while the compendium is open\n"
        "  --data-file PATH  patch this file instead of ORVAData.mdb beside the program or\n"
        "                    at the DataPath setting\n"
        "  --no-backup       make no copy of the data file before the first write (by\n"
        "                    default it is copied to " + backup + " beside it)\n"
        "  --log FILE        also append the log's records to FILE, after a header record,\n"
        "                    in every mode (the window too); a FILE that is not a regular\n"
        "                    file, or is the data file, its copy, lock or journal, is refused\n"
        "  --verbose         also log what the window would show\n"
        "  --help            show this text\n"
        "  --version         show the program's name and version\n";
    // The Windows spellings are listed only in Windows builds, where ParseArguments is expected to
    // be called with windowsSpellings.
    if (BuiltForWindows)
        usage += "  /quiet, /q, /S, /silent mean --unattended; /log FILE means --log FILE;\n"
                 "  /check means --check; /? means --help\n";
    // These statuses must agree with the values that the runs return. Scripts rely on them, so a
    // new outcome needs a line here too.
    return usage
        + "Exit status:\n"
          "  0   patch applied or already applied, restored, or the window closed before Apply;\n"
          "      dry run: nothing would change\n"
          "  1   not applied (a step or check failed, or a restore was refused)\n"
          "  2   no data file; restore: no backup to put back\n"
          "  3   dry run: the data file would change; check: the data file is not at " + patch.name + "\n"
          "  64  arguments not understood\n"
          "  69  no display for the window; no Access driver of the program's bitness\n"
          "  70  a failure nothing handles\n"
          "  73  the log file is refused or cannot be opened; nothing was read or written\n"
          "  74  the log file failed during the run: it may lack records, the result among them\n"
          "  75  the data file is in use, or another patch runs on it: try again later\n"
          "  77  no permission to write the data file or its folder\n";
}

std::string RefusalText(const ProgramOptions &options)
{
    // For example, "--foo" gives "unknown argument: --foo" on its own line, followed by the full
    // usage.
    return "unknown argument: " + options.refused + "\n" + UsageText();
}

std::string VersionLine()
{
    return std::string(ThisPatch().fileName) + " " + ProgramVersion();
}
