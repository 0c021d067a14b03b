#include "shell/UnattendedRun.h"

#include "BuildIdentity.h"
#include "shell/ConsoleView.h"
#include "shell/PatchProgram.h"
#include "shell/UnhandledFailure.h"

int runUnattended(Platform &platform)
{
    ConsoleView view;
    PatchProgram program(platform, view);
    const QString title = QString::fromUtf8(BuildIdentity::ProgramTitle);
    bool located = false;
    if (!runUntrapped(platform.messageBox, title, [&] { located = program.Main(); }))
        return UnhandledFailureExitStatus;
    if (!located)
        return UnattendedExit::NoDataFile;
    if (!runUntrapped(platform.messageBox, title, [&] { program.cmdOK_Click(); }))
        return UnhandledFailureExitStatus;
    const int outcome = program.ErrorFlag() ? UnattendedExit::NotApplied : UnattendedExit::Applied;
    if (!runUntrapped(platform.messageBox, title, [&] { program.Command1_Click(); }))
        return UnhandledFailureExitStatus;
    return outcome;
}
