/*
 * Writes the --log file. The constructor refuses a path that would overwrite a data file or a copy
 * kept beside one, and otherwise opens the file for appending. Records are held in memory until
 * Begin writes the header (start time, host, user, program, version, data file) and then flushes
 * them in order. Each record is flushed at once. The first write failure is kept for the result
 * and told once on standard error. IsoTimeNow supplies the start time as local time with its UTC
 * offset.
 */
#include "shell/log/LogFile.h"

#include "foundation/Calendar.h"
#include "foundation/FileIdentity.h"
#include "foundation/FileOperations.h"
#include "foundation/Machine.h"
#include "patchengine/PatchDefinition.h"
#include "shell/console/ConsoleOutput.h"
#include "shell/log/RecordValue.h"
#include "shell/ProgramVersion.h"
#include "shell/safeguards/BackupSet.h"

#include <cerrno>
#include <cstring>
#include <ctime>


namespace {

std::string TwoDigits(int number)
{
    // Pads 0 to 9 to two digits, e.g. 7 gives "07" and 12 stays "12".
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// Why a log at path would overwrite what the patch must never touch; empty when it does not.
std::string ObjectionToLog(const std::string &path, const std::vector<std::string> &dataFiles)
{
    // The path's own name is checked first, even when no file exists there yet.
    if (BackupSet::IsKeptBeside(path))
        return "it is named as a file the patch keeps beside the data file";
    // When the path has no identity (e.g. the file is not made yet), only the name checks can
    // object.
    const std::optional<FileIdentity> identity = IdentityOf(path);
    for (const std::string &dataFile : dataFiles) {
        if (identity && identity == IdentityOf(dataFile))
            return "it is the data file " + dataFile;
        // A data file that itself bears a kept name has no copies of its own to check.
        if (BackupSet::IsKeptBeside(dataFile))
            continue;
        // Its copies and lock under names of their own.
        const BackupSet set(dataFile);
        for (const std::string &kept : set.CopyPathsInUse()) {
            if (identity && identity == IdentityOf(kept))
                return "it is the data file's copy " + kept;
        }
    }
    // Empty means no objection.
    return {};
}

} // namespace

std::string IsoTimeNow()
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = LocalCalendarOf(now);
    const std::tm utc = UtcCalendarOf(now);
    // The offset from the two calendars; they differ by at most one day.
    int dayShift = 0;
    // The year is compared first, because day-of-year wraps at a year's end. E.g. local 00:30 on
    // the day after UTC's 22:30 gives dayShift 1 and offset 1440 − 1320 + 0 = 120, i.e. "+02:00".
    if (local.tm_year != utc.tm_year)
        dayShift = local.tm_year > utc.tm_year ? 1 : -1;
    else if (local.tm_yday != utc.tm_yday)
        dayShift = local.tm_yday > utc.tm_yday ? 1 : -1;
    const int offset = dayShift * 24 * 60 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    // The sign is written apart from the magnitude, e.g. −330 gives "-05:30" (330 / 60 = 5, 330 %
    // 60 = 30).
    const int magnitude = offset < 0 ? -offset : offset;
    return std::to_string(local.tm_year + 1900) + "-" + TwoDigits(local.tm_mon + 1) + "-" + TwoDigits(local.tm_mday)
        + "T" + TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min) + ":" + TwoDigits(local.tm_sec)
        + (offset < 0 ? "-" : "+") + TwoDigits(magnitude / 60) + ":" + TwoDigits(magnitude % 60);
}

std::string HeaderRecord(const std::string &time, const std::string &host, const std::string &user,
                         const std::string &dataFile)
{
    // An empty data file is named "none".
    return "start " + RecordField("time", time) + " " + RecordField("host", host) + " " + RecordField("user", user)
        + " " + RecordField("program", ThisPatch().fileName) + " " + RecordField("version", ProgramVersion()) + " "
        + RecordField("data-file", dataFile.empty() ? "none" : dataFile);
}

LogFile::LogFile(const std::string &path, const std::vector<std::string> &dataFiles)
    : path_(path), startTime_(IsoTimeNow())
{
    // No path: nothing is opened, and every record is dropped.
    if (path_.empty())
        return;
    // The objection comes before opening, so a refused path is never created or appended to.
    failure_ = ObjectionToLog(path_, dataFiles);
    if (failure_.empty())
        file_ = OpenForAppending(path_, failure_);
}

LogFile::~LogFile()
{
    if (file_)
        std::fclose(file_);
}

void LogFile::Begin(const std::string &dataFile)
{
    // Only the first call writes a header; later calls, Finish's among them, do nothing.
    if (begun_)
        return;
    begun_ = true;
    // begun_ is set even without a file, so later writes are not held.
    if (!file_)
        return;
    Put(HeaderRecord(startTime_, MachineName(), UserName(), dataFile));
    // The held records follow the header in the order they were written.
    for (const std::string &record : held_)
        Put(record);
    held_.clear();
}

void LogFile::Put(const std::string &record)
{
    // errno is cleared so a value left by earlier code is not reported as this write's cause.
    errno = 0;
    const bool written = std::fputs((record + "\n").c_str(), file_) >= 0 && std::fflush(file_) == 0;
    const int error = errno;
    // The stream's error flag is reset, so the next record is tried afresh.
    std::clearerr(file_);
    // Only the first failure is kept and reported; later failed records are dropped silently.
    if (written || !writeFailure_.empty())
        return;
    writeFailure_ = error != 0 ? std::strerror(error) : "the record could not be written";
    WriteLine(stderr, "log-file failed " + RecordValue(path_) + " " + RecordValue(writeFailure_));
}

void LogFile::Write(const std::string &record)
{
    if (!file_)
        return;
    // Before Begin, records wait in held_, so the header always comes first.
    if (begun_)
        Put(record);
    else
        held_.push_back(record);
}

void LogFile::Finish(const std::string &record)
{
    // Begin does nothing if it already ran; otherwise it writes the header with data-file=none
    // before the last record.
    Begin({});
    Write(record);
}

void WriteRecord(std::FILE *console, LogFile *file, const std::string &record)
{
    // A null console or a null file just skips that side.
    if (console)
        WriteLine(console, record);
    if (file)
        file->Write(record);
}
