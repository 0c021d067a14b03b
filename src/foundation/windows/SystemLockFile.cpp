#include "foundation/SystemLockFile.h"

#include "foundation/FilePath.h"
#include "foundation/windows/WideText.h"

#include <windows.h>

namespace {

// The machine's common application data folder, as Windows names it to every process
// (ProgramData; ALLUSERSPROFILE is the same folder): asking the shell instead would load
// shell32 and the window's DLLs with it into a run that opens no window.
std::string MachineLockFolder()
{
    for (const wchar_t *name : {L"ProgramData", L"ALLUSERSPROFILE"}) {
        wchar_t folder[MAX_PATH] = {};
        const DWORD length = GetEnvironmentVariableW(name, folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            return Narrow(folder);
    }
    return {};
}

HANDLE HandleOf(std::intptr_t held)
{
    return reinterpret_cast<HANDLE>(held);
}

} // namespace

SystemLockFile::~SystemLockFile()
{
    Release();
}

LockFile::Outcome SystemLockFile::TakeOne(const std::string &path, Held &held)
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
    held = {reinterpret_cast<std::intptr_t>(file), path};
    return Outcome::Taken;
}

LockFile::Outcome SystemLockFile::Take(const std::string &path, const std::string &identityName)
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
    const Outcome identity = TakeOne(PathInFolder(folder, identityName), identity_);
    if (identity == Outcome::HeldElsewhere)
        Release();
    return identity == Outcome::HeldElsewhere ? identity : Outcome::Taken;
}

void SystemLockFile::Let(Held &held)
{
    if (held.handle == -1)
        return;
    // The file goes when its last holder closes it.
    OVERLAPPED start{};
    UnlockFileEx(HandleOf(held.handle), 0, 1, 0, &start);
    CloseHandle(HandleOf(held.handle));
    held = {};
}

void SystemLockFile::Release()
{
    Let(identity_);
    Let(beside_);
}
