#include "shell/ProgramOptions.h"

#include "shell/PatchIdentity.h"

ProgramOptions parseArguments(const QStringList &arguments)
{
    ProgramOptions options;
    const QString dataFilePrefix = QStringLiteral("--data-file=");
    for (int i = 0; i < arguments.size() && options.refused.isEmpty(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--unattended"))
            options.unattended = true;
        else if (argument == QLatin1String("--dry-run"))
            options.dryRun = true;
        else if (argument == QLatin1String("--verbose"))
            options.verbose = true;
        else if (argument == QLatin1String("--no-backup"))
            options.noBackup = true;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            options.help = true;
        else if (argument == QLatin1String("--version"))
            options.version = true;
        else if (argument == QLatin1String("--data-file") && i + 1 < arguments.size() && !arguments.at(i + 1).isEmpty())
            options.dataFile = arguments.at(++i);
        else if (argument.startsWith(dataFilePrefix) && argument.size() > dataFilePrefix.size())
            options.dataFile = argument.mid(dataFilePrefix.size());
        else
            options.refused = argument;
    }
    return options;
}

QString usageText()
{
    const QString name = QString::fromUtf8(BuildIdentity::FileName);
    return QStringLiteral(
               "usage: %1 [--unattended | --dry-run] [--data-file PATH] [--no-backup] [--verbose]\n"
               "       %1 --help | --version\n"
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
               "  70  a failure nothing handles\n")
        .arg(name);
}

QString refusalText(const ProgramOptions &options)
{
    return QStringLiteral("unknown argument: %1\n").arg(options.refused) + usageText();
}

QString versionLine()
{
    return QString::fromUtf8(BuildIdentity::FileName) + QLatin1Char(' ') + programVersion();
}
