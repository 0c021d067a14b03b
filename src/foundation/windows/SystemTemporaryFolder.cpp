#include "foundation/SystemTemporaryFolder.h"

#include "foundation/FilePath.h"
#include "foundation/windows/WideText.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

namespace {

// Windows' temporary folder, with its closing backslash; empty when it cannot be had.
std::wstring TemporaryRoot()
{
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    return length == 0 || length > MAX_PATH ? std::wstring() : std::wstring(base, length);
}

// Whether the process of that number still runs; one that cannot be asked is taken to.
bool Runs(DWORD process)
{
    const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    CloseHandle(handle);
    return running;
}

// Removes the folders "<name>-<process>-<count>" left by killed runs: those whose process is
// gone, and those of this process's number, which an earlier process of that number left.
void RemoveLeftFolders(const std::wstring &root, const std::string &prefix)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((root + Wide(prefix) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> left;
    do {
        const std::string name = Narrow(found.cFileName);
        const std::string numbers = name.substr(prefix.size());
        const std::size_t dash = numbers.find('-');
        const bool named = dash != std::string::npos && dash > 0 && dash + 1 < numbers.size()
            && numbers.find_first_not_of("0123456789-") == std::string::npos
            && numbers.find('-', dash + 1) == std::string::npos;
        if (!named || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const DWORD process = static_cast<DWORD>(std::strtoul(numbers.c_str(), nullptr, 10));
        if (process == GetCurrentProcessId() || !Runs(process))
            left.push_back(Narrow(root) + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::error_code ignored;
    for (const std::string &folder : left)
        std::filesystem::remove_all(PathFromUtf8(folder), ignored);
}

} // namespace

SystemTemporaryFolder::SystemTemporaryFolder(std::string name) : name_(std::move(name))
{
    const std::wstring root = TemporaryRoot();
    if (!root.empty())
        RemoveLeftFolders(root, name_ + '-');
}

SystemTemporaryFolder::~SystemTemporaryFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(PathFromUtf8(path_), ignored);
}

std::string SystemTemporaryFolder::Path()
{
    if (!path_.empty() || !failure_.empty())
        return path_;
    const std::wstring root = TemporaryRoot();
    if (root.empty()) {
        failure_ = std::system_category().message(static_cast<int>(GetLastError()));
        return path_;
    }
    // A name no other program takes: this process's number and a count past any folder left
    // by an earlier process of the same number that could not be removed.
    const std::string prefix = Narrow(root) + name_ + '-' + std::to_string(GetCurrentProcessId()) + '-';
    for (unsigned attempt = 0;; ++attempt) {
        const std::string candidate = prefix + std::to_string(attempt);
        if (CreateDirectoryW(Wide(candidate).c_str(), nullptr)) {
            path_ = candidate;
            return path_;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            failure_ = std::system_category().message(static_cast<int>(GetLastError()));
            return path_;
        }
    }
}
