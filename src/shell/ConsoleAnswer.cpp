#include "shell/ConsoleAnswer.h"

#include "foundation/Text.h"
#include "shell/ConsoleOutput.h"
#include "shell/ExitStatus.h"

std::optional<int> AnswerOnConsole(const ProgramOptions &options)
{
    if (!options.refused.empty()) {
        // Where there is a console; the window shows it in a box as well.
        WriteLine(stderr, Trimmed(RefusalText(options)));
        if (options.WithoutWindow())
            return ExitStatus::Usage;
        return std::nullopt;
    }
    if (options.help) {
        WriteLine(stdout, Trimmed(UsageText()));
        return ExitStatus::Answered;
    }
    if (options.version) {
        WriteLine(stdout, VersionLine());
        return ExitStatus::Answered;
    }
    return std::nullopt;
}
