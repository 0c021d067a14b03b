#include "shell/console/UnattendedRun.h"

#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleView.h"
#include "shell/log/ConsoleLog.h"
#include "shell/log/LoggedMessageBox.h"
#include "shell/PatchProgram.h"
#include "shell/UnhandledFailure.h"

int RunUnattended(Platform &platform, LogFile &logFile)
{
    LoggedMessageBox messageBox(platform.messageBox, &logFile);
    ConsoleView view(platform.options.verbose, stdout, &logFile);
    ConsoleLog log(stdout, &logFile);
    PatchProgram program(WithMessageBox(platform, messageBox), view, log);
    // Every run ends its log with the summary and the result.
    bool located = false;
    if (!RunUntrapped(messageBox, ThisPatch().title, [&] { located = program.Main(); }))
        return program.EndLog(ResultOutcome::InternalFault);
    if (!located)
        return program.EndLog(program.Verdict());
    if (!RunUntrapped(messageBox, ThisPatch().title, [&] { program.ApplyClicked(); }))
        return program.EndLog(ResultOutcome::InternalFault);
    // Exit is not pressed: its only effect would be the start question, which nobody here
    // could answer.
    return program.EndLog(program.Verdict());
}
