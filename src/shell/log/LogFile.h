#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The log file named by --log: every record of the run appended to it (the file is made when
// missing), after one header record with the time the run started (ISO 8601 with the UTC
// offset), the host, the user, the program's version and the data file. It is refused (and
// the run does not start) when it is not a regular file (a FIFO, a device, a folder), when it
// is one of dataFiles under any name, one of the files the patch keeps beside a data file or
// an engine's journal, or when it cannot be opened; it is opened without ever waiting.
class LogFile {
public:
    // None asked for: every record is dropped.
    LogFile() = default;
    explicit LogFile(const std::string &path, const std::vector<std::string> &dataFiles = {});
    ~LogFile();
    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    const std::string &Path() const { return path_; }
    // Why the file is refused; empty when it can be written, or when none was asked for.
    const std::string &Failure() const { return failure_; }
    // Why a write to the file failed after it was opened (a full disk, a file-size limit, a
    // share gone); empty while every record reached it. The first failure is also told on
    // standard error.
    const std::string &WriteFailure() const { return writeFailure_; }

    // The header, naming the data file the run works on (empty: none), and then the records
    // held back until it was known.
    void Begin(const std::string &dataFile);
    // One record; held back until Begin.
    void Write(const std::string &record);
    // The run's last record; the header first when no data file was named.
    void Finish(const std::string &record);

private:
    // One record written and flushed; a failure is kept.
    void Put(const std::string &record);

    std::string path_;
    std::FILE *file_ = nullptr;
    std::string failure_;
    std::string writeFailure_;
    std::string startTime_;
    bool begun_ = false;
    std::vector<std::string> held_;
};

// One record on the console stream and in the log file; either may be null.
void WriteRecord(std::FILE *console, LogFile *file, const std::string &record);

// "start time=... host=... user=... program=... version=... data-file=..."
std::string HeaderRecord(const std::string &time, const std::string &host, const std::string &user,
                         const std::string &dataFile);
// The computer's clock now, e.g. "2026-12-13T07:40:12+02:00".
std::string IsoTimeNow();
