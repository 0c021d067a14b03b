#include "shell/UnattendedRun.h"

#include "BuildIdentity.h"
#include "shell/ConsoleLog.h"
#include "shell/ConsoleView.h"
#include "shell/ExitStatus.h"
#include "shell/PatchProgram.h"
#include "shell/UnhandledFailure.h"

namespace {

// A dry run's status and outcome follow from what the patch did to the copy.
int dryRunStatus(const PatchProgram &program, const ConsoleLog &log, QString &outcome)
{
    if (program.ErrorFlag()) {
        outcome = QStringLiteral("Dry run: a failure was reported; the patch would not apply.");
        return ExitStatus::CheckFailed;
    }
    if (log.rowsChanged() > 0) {
        outcome = QStringLiteral("Dry run: the patch would change the data file; nothing was written.");
        return ExitStatus::WouldChange;
    }
    outcome = QStringLiteral("Dry run: nothing would change.");
    return ExitStatus::NothingToChange;
}

} // namespace

int runUnattended(Platform &platform)
{
    const bool dryRun = platform.options.dryRun;
    ConsoleView view(platform.options.verbose);
    ConsoleLog log;
    PatchProgram program(platform, view, log);
    const QString title = QString::fromUtf8(BuildIdentity::ProgramTitle);
    // Every run ends its log with the summary.
    const auto ended = [&](int status, const QString &outcome) {
        log.summary(program.failureCount(), outcome);
        return status;
    };
    const QString unhandled = QStringLiteral("A failure nothing handles ended the program.");
    bool located = false;
    if (!runUntrapped(platform.messageBox, title, [&] { located = program.Main(); }))
        return ended(ExitStatus::UnhandledFailure, unhandled);
    if (!located)
        return ended(ExitStatus::NoDataFile, QStringLiteral("No data file could be opened."));
    if (!runUntrapped(platform.messageBox, title, [&] { program.ApplyClicked(); }))
        return ended(ExitStatus::UnhandledFailure, unhandled);
    // Exit is not pressed: its only effect would be the start question, which nobody here
    // could answer.
    QString outcome = program.ErrorFlag() ? QStringLiteral("Patch was not applied.")
                                          : QStringLiteral("Patch applied successfully.");
    const int status = dryRun ? dryRunStatus(program, log, outcome) : program.exitStatus();
    return ended(status, outcome);
}
