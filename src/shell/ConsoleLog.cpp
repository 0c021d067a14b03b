/*
 * Writes the run's log to a stream, one line per event, each a fixed word and then its text, and
 * keeps the counts the summary line reports. Each step event first passes through enterStep, which
 * copies the counts whenever a step number differs from the last one seen. That copy lets
 * stepUndone take the counts back to where they stood before the step. Failures never raise a
 * count here: the summary's failed figure comes from the caller.
 */
#include "shell/ConsoleLog.h"

#include "patch0613/PatchContent.h"
#include "shell/ConsoleOutput.h"

using namespace Patch0613;

namespace {

QString changeWord(bool changed)
{
    return changed ? QStringLiteral("changed") : QStringLiteral("unchanged");
}

QString failureText(const RunError &error)
{
    // The error's number, then its quoted description, after the words "failed Error".
    return QStringLiteral("failed Error %1 %2").arg(error.number()).arg(quoted(error.description()));
}

bool isRename(const EditStep &step)
{
    return step.newName != nullptr;
}

} // namespace

ConsoleLog::ConsoleLog(std::FILE *out) : out_(out)
{
}

void ConsoleLog::record(const QString &word, const QString &text)
{
    writeLine(out_, word + QLatin1Char(' ') + text);
}

void ConsoleLog::enterStep(const EditStep &step)
{
    // Returning here keeps the copy taken at the step's first event, so an undo goes back past all
    // of that step's records. A step number seen again after another step takes a fresh copy.
    if (step.number == currentStep_)
        return;
    currentStep_ = step.number;
    beforeStep_ = counts_;
}

void ConsoleLog::stepRecord(const EditStep &step, const QString &text)
{
    const QString panel = QString::fromUtf8(step.taxaTable).chopped(4); // "GKMBASE" -> "GKM"
    record(QStringLiteral("step"), QStringLiteral("%1 %2 %3").arg(step.number).arg(panel, text));
}

void ConsoleLog::probabilitiesStored(bool changed)
{
    // An unchanged row is still logged, but it adds nothing to the rows-changed count.
    counts_.rowsChanged += changed ? 1 : 0;
    record(QStringLiteral("probabilities"), changeWord(changed) + QLatin1Char(' ') + quoted(QString::fromUtf8(ProbabilityEditSql)));
}

void ConsoleLog::panelStamped(const PanelStamp &stamp, bool changed)
{
    counts_.rowsChanged += changed ? 1 : 0;
    record(QStringLiteral("stamp"), QStringLiteral("%1 %2 %3 %4")
                                        .arg(QString::fromUtf8(stamp.panelCode), changeWord(changed),
                                             quoted(QString::fromUtf8(stamp.lastUpdated)),
                                             quoted(QString::fromUtf8(stamp.dbVersion))));
}

void ConsoleLog::taxonFound(const EditStep &step, TaxonID id)
{
    enterStep(step);
    const QString name = quoted(QString::fromUtf8(step.name));
    // A rename is counted both as a rename and as a changed row. A step that only finds its taxon
    // changes no count.
    if (isRename(step)) {
        ++counts_.renamed;
        ++counts_.rowsChanged;
        stepRecord(step, QStringLiteral("renamed %1 -> %2 id %3").arg(name, quoted(QString::fromUtf8(step.newName))).arg(id));
    } else {
        const QString word = step.form == StepForm::PresenceCheck ? QStringLiteral("present") : QStringLiteral("found");
        stepRecord(step, QStringLiteral("%1 %2 id %3").arg(word, name).arg(id));
    }
}

void ConsoleLog::taxonNotFound(const EditStep &step)
{
    enterStep(step);
    const QString name = quoted(QString::fromUtf8(step.name));
    // A presence check that finds nothing is an answer, not a miss, so it is not counted as not
    // found.
    if (step.form == StepForm::PresenceCheck) {
        stepRecord(step, QStringLiteral("absent ") + name);
        return;
    }
    ++counts_.notFound;
    stepRecord(step, QStringLiteral("not-found ") + name);
}

void ConsoleLog::noteStored(const EditStep &step, TaxonID id, bool changed)
{
    enterStep(step);
    if (changed) {
        ++counts_.notesWritten;
        ++counts_.rowsChanged;
    }
    // Gives "note-written id N", or "note-unchanged id N" when the stored note was already the
    // same.
    stepRecord(step, QStringLiteral("note-%1 id %2").arg(changed ? QStringLiteral("written") : changeWord(false)).arg(id));
}

void ConsoleLog::noteNotFound(const EditStep &step, TaxonID id)
{
    enterStep(step);
    ++counts_.notFound;
    stepRecord(step, QStringLiteral("note-not-found id %1").arg(id));
}

void ConsoleLog::stepFailed(const EditStep &step, const RunError &error)
{
    enterStep(step);
    stepRecord(step, failureText(error));
}

void ConsoleLog::stepUndone(const EditStep &step)
{
    enterStep(step);
    // The lines already written for the step stay in the output. The "undone" line that follows
    // tells the reader that their counts no longer hold.
    counts_ = beforeStep_;
    stepRecord(step, QStringLiteral("undone"));
}

void ConsoleLog::scriptFailed(const RunError &error)
{
    record(QStringLiteral("script"), failureText(error));
}

void ConsoleLog::dataFileOpened(const QString &path)
{
    record(QStringLiteral("data-file"), path);
}

void ConsoleLog::historyStored(bool added)
{
    counts_.rowsChanged += added ? 1 : 0;
    record(QStringLiteral("history"), added ? QStringLiteral("added") : QStringLiteral("present"));
}

void ConsoleLog::historyFailed(const RunError &error)
{
    record(QStringLiteral("history"), failureText(error));
}

void ConsoleLog::summary(int failed, const QString &outcome)
{
    // failed is passed in by the caller; the other counts are the ones gathered above.
    record(QStringLiteral("summary"), QStringLiteral("renamed %1, notes written %2, not found %3, failed %4, rows changed %5: %6")
                                          .arg(counts_.renamed)
                                          .arg(counts_.notesWritten)
                                          .arg(counts_.notFound)
                                          .arg(failed)
                                          .arg(counts_.rowsChanged)
                                          .arg(outcome));
}
