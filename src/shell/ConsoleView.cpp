/*
 * Turns each update the window would show into log lines that begin with "window", written only in
 * verbose mode. Calls without text do nothing. The view remembers the reason text even when it is
 * silent, so ReasonText still returns it. SetReasonText writes only what was appended since the
 * last time.
 */
#include "shell/ConsoleView.h"

#include "shell/ConsoleOutput.h"

#include <QStringList>

ConsoleView::ConsoleView(bool verbose, std::FILE *out) : verbose_(verbose), out_(out)
{
}

void ConsoleView::writeLines(const QString &text)
{
    if (!verbose_)
        return;
    // A text that ends in "\r\n" would give an empty last "window " line. Show chops that ending
    // off for this reason.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        writeLine(out_, QStringLiteral("window ") + line);
}

void ConsoleView::SetStatusText(const QString &text)
{
    writeLines(QStringLiteral("Status: ") + text);
}

void ConsoleView::SetPathText(const QString &path)
{
    writeLines(QStringLiteral("Database path: ") + path);
}

void ConsoleView::SetBackupPath(const QString &path)
{
    writeLines(QStringLiteral("Backup: ") + path);
}

void ConsoleView::SetProgress(qint16 value)
{
    requireProgressValue(value);
    writeLines(QStringLiteral("Progress: %1").arg(value));
}

void ConsoleView::Show(const QString &patchTitle, const QString &patchDescription)
{
    // Stored before the verbose check in writeLines, so the reason is kept even when nothing is
    // written.
    reason_ = patchDescription;
    writeLines(patchTitle);
    writeLines(patchDescription.endsWith(QStringLiteral("\r\n")) ? patchDescription.chopped(2) : patchDescription);
}

void ConsoleView::SetVersionText(const QString &text)
{
    writeLines(text.trimmed());
}

void ConsoleView::SetCheck(int index, int value)
{
    // Any index other than ConnectedBox is named as the applied box.
    const QString box = index == ConnectedBox ? QStringLiteral("Connected to ORVA") : QStringLiteral("Applied the Patch");
    writeLines(box + (value == 1 ? QStringLiteral(": ticked") : QStringLiteral(": not ticked")));
}

void ConsoleView::SetReasonText(const QString &text)
{
    // Only what was added is news: the description itself was written by Show.
    const QString added = text.startsWith(reason_) ? text.mid(reason_.size()) : text;
    reason_ = text;
    // For example, a reason "D\r\n" followed by "D\r\n\r\nPatch was not applied." leaves the added
    // part "\r\n\r\nPatch was not applied.", which trims to one line. Text that does not extend
    // the old reason is written whole.
    const QString trimmed = added.trimmed();
    if (!trimmed.isEmpty())
        writeLines(trimmed);
}
