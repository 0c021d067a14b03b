#include "shell/windows/Win32LockFile.h"

#include "shell/windows/WideText.h"

#include <windows.h>

Win32LockFile::~Win32LockFile()
{
    Release();
}

LockFile::Outcome Win32LockFile::Take(const std::string &path)
{
    Release();
    // Shared open, so a second program reaches the lock itself and is told who holds it.
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? Outcome::HeldElsewhere : Outcome::CannotWrite;
    OVERLAPPED start{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
        const DWORD reason = GetLastError();
        CloseHandle(file);
        return reason == ERROR_LOCK_VIOLATION || reason == ERROR_IO_PENDING ? Outcome::HeldElsewhere
                                                                             : Outcome::CannotWrite;
    }
    handle_ = file;
    return Outcome::Taken;
}

void Win32LockFile::Release()
{
    if (!handle_)
        return;
    OVERLAPPED start{};
    UnlockFileEx(handle_, 0, 1, 0, &start);
    CloseHandle(handle_);
    handle_ = nullptr;
}
