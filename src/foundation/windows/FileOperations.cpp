/*
 * Does the same file operations with Win32 calls on UTF-16 paths, reporting failures from
 * GetLastError. Both renames use MoveFileExW with write-through and differ only in whether the
 * target may be replaced. Refused sorts the codes into in-use, read-only and general path errors.
 */
#include "foundation/FileOperations.h"

#include "foundation/RunError.h"
#include "foundation/windows/WideText.h"

#include <cerrno>
#include <cstring>
#include <io.h>
#include <system_error>
#include <windows.h>

namespace {

FileRefusal Refused(DWORD code)
{
    // Every other code, such as ERROR_ALREADY_EXISTS from a rename without replacing, stays a path
    // error.
    std::int32_t number = ErrNo::PathFileAccess;
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_USER_MAPPED_FILE)
        number = ErrNo::FileInUse;
    else if (code == ERROR_ACCESS_DENIED)
        number = ErrNo::ReadOnly;
    return FileRefusal{number, std::system_category().message(static_cast<int>(code))};
}

FileRefusal Move(const std::string &from, const std::string &to, DWORD flags)
{
    // Write-through makes the call return only once the move is on disk.
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags | MOVEFILE_WRITE_THROUGH))
        return {};
    return Refused(GetLastError());
}

} // namespace

FileRefusal RenameWithoutReplacing(const std::string &from, const std::string &to)
{
    // Without flags the move fails on an existing target and never copies across volumes.
    return Move(from, to, 0);
}

FileRefusal RenameOver(const std::string &from, const std::string &to)
{
    return Move(from, to, MOVEFILE_REPLACE_EXISTING);
}

std::error_code CopyToNewFile(const std::string &from, const std::string &to)
{
    // Windows copies the file in large blocks itself; the standard library's copy goes through
    // a stream buffer of a few hundred bytes there.
    if (CopyFileW(Wide(from).c_str(), Wide(to).c_str(), TRUE))
        return {};
    // TRUE makes CopyFileW refuse an existing target.
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

bool FlushToDisk(const std::string &path)
{
    // A folder's entries are kept by the file system's own journal; only files are flushed.
    const std::wstring wide = Wide(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // A path whose attributes cannot be read goes on to CreateFileW, which then fails.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // FlushFileBuffers needs write access; sharing every mode keeps this handle from locking
    // others out.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

std::FILE *OpenForAppending(const std::string &path, std::string &why)
{
    std::FILE *file = _wfopen(Wide(path).c_str(), L"ab");
    if (!file) {
        why = std::strerror(errno);
        return nullptr;
    }
    // Consoles, printers and pipes are closed and refused; only disk files stay open.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != FILE_TYPE_DISK) {
        std::fclose(file);
        why = NotARegularFile;
        return nullptr;
    }
    return file;
}

bool IsOnNetworkShare(const std::string &path)
{
    std::wstring wide = Wide(path);
    for (wchar_t &letter : wide)
        letter = letter == L'/' ? L'\\' : letter;
    if (wide.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return true;
    // \\server\share\…, but not \\?\C:\… nor a device's \\.\…
    if (wide.rfind(L"\\\\", 0) == 0)
        return wide.size() > 2 && wide[2] != L'?' && wide[2] != L'.';
    wchar_t volume[MAX_PATH + 1];
    // The volume root, such as "Z:\" for "Z:\x\y", tells whether the drive is mapped to a network.
    return GetVolumePathNameW(wide.c_str(), volume, MAX_PATH + 1) && GetDriveTypeW(volume) == DRIVE_REMOTE;
}
