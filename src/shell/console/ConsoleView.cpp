/*
 * Writes what the patch window would show as "window" records, one per line, to the output stream
 * and the log file, but only when verbose. Every setter adds a label and goes through WriteLines.
 */
#include "shell/console/ConsoleView.h"

#include "foundation/Text.h"
#include "shell/log/LogFile.h"
#include "shell/log/RecordValue.h"

ConsoleView::ConsoleView(bool verbose, std::FILE *out, LogFile *file) : verbose_(verbose), out_(out), file_(file)
{
}

void ConsoleView::WriteLines(const std::string &text)
{
    if (!verbose_)
        return;
    // Text with CRLF breaks becomes several records; for example "a\r\nb" gives two.
    for (const std::string &line : Split(text, "\r\n"))
        WriteRecord(out_, file_, "window " + RecordValue(line));
}

void ConsoleView::SetStatusText(const std::string &text)
{
    WriteLines("Status: " + text);
}

void ConsoleView::SetPathText(const std::string &path)
{
    WriteLines("Database path: " + path);
}

void ConsoleView::SetBackupPath(const std::string &path)
{
    WriteLines("Backup: " + path);
}

void ConsoleView::SetProgress(std::int16_t value)
{
    RequireProgressValue(value);
    WriteLines("Progress: " + std::to_string(value));
}

void ConsoleView::Show(const std::string &patchTitle, const std::string &patchDescription)
{
    shownReason_ = patchDescription;
    WriteLines(patchTitle);
    // A single trailing CRLF is cut off before the description is split into lines.
    WriteLines(EndsWith(patchDescription, "\r\n") ? patchDescription.substr(0, patchDescription.size() - 2)
                                                  : patchDescription);
}

void ConsoleView::SetVersionText(const std::string &text)
{
    WriteLines(Trimmed(text));
}

void ConsoleView::SetCheck(int index, int value)
{
    // Any index other than ConnectedBox is reported as the patch-applied box, and only the value 1
    // counts as ticked.
    const std::string box = index == ConnectedBox ? "Connected to ORVA" : "Applied the Patch";
    WriteLines(box + (value == 1 ? ": ticked" : ": not ticked"));
}

void ConsoleView::SetReasonText(const std::string &text)
{
    // Only what was added is news: the description itself was written by Show.
    const std::string added = StartsWith(text, shownReason_) ? text.substr(shownReason_.size()) : text;
    shownReason_ = text;
    const std::string trimmed = Trimmed(added);
    if (!trimmed.empty())
        WriteLines(trimmed);
}
