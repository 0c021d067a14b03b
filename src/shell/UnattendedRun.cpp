#include "shell/UnattendedRun.h"

#include "BuildIdentity.h"
#include "shell/ConsoleView.h"
#include "shell/PatchProgram.h"
#include "shell/ExitStatus.h"
#include "shell/UnhandledFailure.h"

int runUnattended(Platform &platform)
{
    ConsoleView view;
    PatchProgram program(platform, view);
    const QString title = QString::fromUtf8(BuildIdentity::ProgramTitle);
    bool located = false;
    if (!runUntrapped(platform.messageBox, title, [&] { located = program.Main(); }))
        return ExitStatus::UnhandledFailure;
    if (!located)
        return ExitStatus::NoDataFile;
    if (!runUntrapped(platform.messageBox, title, [&] { program.ApplyClicked(); }))
        return ExitStatus::UnhandledFailure;
    const int outcome = program.ErrorFlag() ? ExitStatus::NotApplied : ExitStatus::Applied;
    if (!runUntrapped(platform.messageBox, title, [&] { program.CancelExitClicked(); }))
        return ExitStatus::UnhandledFailure;
    return outcome;
}
