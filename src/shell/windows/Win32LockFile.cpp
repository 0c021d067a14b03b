#include "shell/windows/Win32LockFile.h"

#include "shell/windows/WideText.h"

#include <shlobj.h>
#include <windows.h>

namespace {

std::string MachineLockFolder()
{
    wchar_t folder[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return {};
    return Narrow(folder);
}

} // namespace

Win32LockFile::~Win32LockFile()
{
    Release();
}

LockFile::Outcome Win32LockFile::TakeOne(const std::string &path, void *&held)
{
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
    held = file;
    return Outcome::Taken;
}

LockFile::Outcome Win32LockFile::Take(const std::string &path, const std::string &identityName)
{
    Release();
    const Outcome beside = TakeOne(path, beside_);
    if (beside != Outcome::Taken)
        return beside;
    const std::string folder = MachineLockFolder();
    if (folder.empty())
        return beside;
    // The machine's folder is not the data file's: a lock that cannot be made there is no
    // reason to refuse a folder that can be written.
    const Outcome identity = TakeOne(folder + "\\" + identityName, identity_);
    if (identity == Outcome::HeldElsewhere)
        Release();
    return identity == Outcome::HeldElsewhere ? identity : Outcome::Taken;
}

void Win32LockFile::Let(void *&held)
{
    if (!held)
        return;
    OVERLAPPED start{};
    UnlockFileEx(held, 0, 1, 0, &start);
    CloseHandle(held);
    held = nullptr;
}

void Win32LockFile::Release()
{
    Let(identity_);
    Let(beside_);
}
