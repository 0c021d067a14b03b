/*
 * Opens the QApplication under a temporary message handler that holds back Qt's start-up messages,
 * then replays them. When Qt fails fatally because no display opens, it writes one plain line and
 * the result record and exits.
 */
#include "shell/gui/WindowedApplication.h"

#include "patchengine/PatchDefinition.h"
#include "shell/log/ExitStatus.h"
#include "shell/log/LogFile.h"
#include "shell/log/ResultRecord.h"

#include <QList>
#include <QPair>
#include <cstdio>
#include <cstdlib>

namespace {

// Shared between the opener and the handler, which Qt calls with no way to pass context.
QtMessageHandler previousHandler = nullptr;
QList<QPair<QtMsgType, QString>> heldBack;
const char *programName = "";
LogFile *runLogFile = nullptr;

// While the platform starts, its complaints are held back: they are passed on when it starts,
// and replaced by one plain line when it cannot.
void HoldBackWhileStarting(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        heldBack.append({type, message});
        return;
    }
    // Only a fatal message reaches here; what was held back is dropped.
    std::fprintf(stderr,
                 "%s: no display could be opened for the patch window; "
                 "run \"%s --unattended\" to apply the patch without one.\n",
                 programName, programName);
    std::fflush(stderr);
    // runLogFile is set before the handler is installed, so it is never null here.
    runLogFile->Finish(ResultRecord({ResultOutcome::NoDisplay, ExitStatus::NoDisplay, 0, 0, {}, {}}));
    // _Exit ends at once, running no destructors or atexit handlers, so the toolkit's own abort
    // never follows.
    std::_Exit(ExitStatus::NoDisplay);
}

} // namespace

std::unique_ptr<QApplication> OpenWindowedApplication(int &argc, char *argv[], LogFile &logFile)
{
    // Without argv[0], the patch's file name is used in the message.
    programName = argc > 0 ? argv[0] : ThisPatch().fileName;
    runLogFile = &logFile;
    previousHandler = qInstallMessageHandler(HoldBackWhileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    // Held messages are replayed in order through the restored handler, with an empty context.
    for (const auto &[type, message] : std::as_const(heldBack))
        qt_message_output(type, QMessageLogContext(), message);
    heldBack.clear();
    return app;
}
