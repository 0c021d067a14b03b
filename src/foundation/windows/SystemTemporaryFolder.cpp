#include "foundation/SystemTemporaryFolder.h"

#include "foundation/FilePath.h"
#include "foundation/Text.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <windows.h>

SystemTemporaryFolder::SystemTemporaryFolder(std::string name) : name_(std::move(name)) {}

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
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) {
        failure_ = std::system_category().message(static_cast<int>(GetLastError()));
        return path_;
    }
    // A name no other program takes: this process's number and a count past any folder left
    // by an earlier process of the same number.
    const std::string prefix = Utf8FromUtf16(reinterpret_cast<const char16_t *>(base)) + name_ + '-'
        + std::to_string(GetCurrentProcessId()) + '-';
    for (unsigned attempt = 0;; ++attempt) {
        const std::string candidate = prefix + std::to_string(attempt);
        if (CreateDirectoryW(reinterpret_cast<const wchar_t *>(Utf16FromUtf8(candidate).c_str()), nullptr)) {
            path_ = candidate;
            return path_;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            failure_ = std::system_category().message(static_cast<int>(GetLastError()));
            return path_;
        }
    }
}
