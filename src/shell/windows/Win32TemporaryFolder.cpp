/*
 * Makes, on first request, a folder of its own under Windows' temporary path and remembers either
 * that folder's path or the system's failure message. On destruction it removes the folder with
 * all its contents.
 */
#include "shell/windows/Win32TemporaryFolder.h"

#include "BuildIdentity.h"
#include "foundation/FilePath.h"
#include "shell/windows/WideText.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <windows.h>

Win32TemporaryFolder::~Win32TemporaryFolder()
{
    // Errors while removing are ignored, since a destructor cannot report them.
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(PathFromUtf8(path_), ignored);
}

std::string Win32TemporaryFolder::Path()
{
    // The first result sticks: a made folder's path is returned again, and after a failure the
    // empty path is returned without another attempt.
    if (!path_.empty() || !failure_.empty())
        return path_;
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    // Zero means the call failed; a length above MAX_PATH is the buffer size the path would have
    // needed, so it did not fit.
    if (length == 0 || length > MAX_PATH) {
        failure_ = std::system_category().message(static_cast<int>(GetLastError()));
        return path_;
    }
    // A name no other program takes: this process's number and a count past any folder left
    // by an earlier process of the same number.
    const std::string prefix = Narrow(base) + BuildIdentity::FileName + '-'
        + std::to_string(GetCurrentProcessId()) + '-';
    // Counts up until a name is free: with process 4120, if "...-4120-0" exists then "...-4120-1"
    // is tried.
    for (unsigned attempt = 0;; ++attempt) {
        const std::string candidate = prefix + std::to_string(attempt);
        if (CreateDirectoryW(Wide(candidate).c_str(), nullptr)) {
            path_ = candidate;
            return path_;
        }
        // Any error other than an existing name ends the search and keeps its message.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            failure_ = std::system_category().message(static_cast<int>(GetLastError()));
            return path_;
        }
    }
}

std::string Win32TemporaryFolder::Failure() const
{
    return failure_;
}
