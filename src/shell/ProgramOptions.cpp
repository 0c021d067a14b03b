#include "shell/ProgramOptions.h"

#include "BuildIdentity.h"
#include "foundation/Text.h"
#include "shell/PatchIdentity.h"

ProgramOptions ParseArguments(const std::vector<std::string> &arguments)
{
    ProgramOptions options;
    const std::string dataFilePrefix = "--data-file=";
    for (std::size_t i = 0; i < arguments.size() && options.refused.empty(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--unattended")
            options.unattended = true;
        else if (argument == "--dry-run")
            options.dryRun = true;
        else if (argument == "--verbose")
            options.verbose = true;
        else if (argument == "--no-backup")
            options.noBackup = true;
        else if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else if (argument == "--data-file" && i + 1 < arguments.size() && !arguments[i + 1].empty())
            options.dataFile = arguments[++i];
        else if (StartsWith(argument, dataFilePrefix) && argument.size() > dataFilePrefix.size())
            options.dataFile = argument.substr(dataFilePrefix.size());
        else
            options.refused = argument;
    }
    return options;
}

std::string UsageText()
{
    const std::string name = BuildIdentity::FileName;
    return "usage: " + name + " [--unattended | --dry-run] [--data-file PATH] [--no-backup] [--verbose]\n"
           "       " + name + " --help | --version\n"
           "Without --unattended or --dry-run the patch window opens; Apply patches the data file.\n"
           "  --unattended      apply the patch without a window; a log on standard output,\n"
           "                    message boxes on standard error\n"
           "  --dry-run         show what the patch would change, without a window; the data\n"
           "                    file is only read (the patch runs on a temporary copy)\n"
           "  --data-file PATH  patch this file instead of ORVAData.mdb beside the program or\n"
           "                    at the DataPath setting\n"
           "  --no-backup       make no copy of the data file before the first write (by\n"
           "                    default it is copied to <name>-before-0613<ext> beside it)\n"
           "  --verbose         also log what the window would show\n"
           "  --help            show this text\n"
           "  --version         show the program's name and version\n"
           "Exit status:\n"
           "  0   patch applied, or the window closed before Apply; dry run: nothing would change\n"
           "  1   patch not applied (a failure was reported); dry run: a check failed\n"
           "  2   no data file opened\n"
           "  3   dry run: the patch would change the data file\n"
           "  64  arguments not understood\n"
           "  69  no display for the window\n"
           "  70  a failure nothing handles\n";
}

std::string RefusalText(const ProgramOptions &options)
{
    return "unknown argument: " + options.refused + "\n" + UsageText();
}

std::string VersionLine()
{
    return std::string(BuildIdentity::FileName) + " " + ProgramVersion();
}
