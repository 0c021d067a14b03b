#include "shell/console/ConsoleAnswer.h"

#include "foundation/Text.h"
#include "shell/console/ConsoleOutput.h"
#include "shell/log/ExitStatus.h"
#include "shell/log/LogFile.h"
#include "shell/log/RecordValue.h"
#include "shell/log/ResultRecord.h"

std::optional<int> AnswerOnConsole(const ProgramOptions &options, LogFile &logFile)
{
    // A log that cannot be kept stops the run before it reads or writes anything: the
    // administrator would lack the record of what it did.
    if (!logFile.Failure().empty()) {
        WriteLine(stderr, "log-file refused " + RecordValue(logFile.Path()) + " " + RecordValue(logFile.Failure()));
        return ExitStatus::CannotCreateOutput;
    }
    if (!options.refused.empty()) {
        // A deployment agent without a desktop would wait for a box forever.
        WriteLine(stderr, Trimmed(RefusalText(options)));
        logFile.Finish(ResultRecord({ResultOutcome::Usage, ExitStatus::Usage, 0, 0, {}, {}}));
        return ExitStatus::Usage;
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
