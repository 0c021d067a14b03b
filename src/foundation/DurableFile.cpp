/*
 * Pushes a file's written data to the disk by opening the path only for that, flushing and closing
 * it again; on Linux a folder's entries are flushed the same way.
 */
#include "foundation/DurableFile.h"

#ifdef _WIN32
#include "foundation/Text.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

bool FlushToDisk(const std::string &path)
{
#ifdef _WIN32
    // A folder's entries are kept by the file system's own journal; only files are flushed.
    const std::u16string wide = Utf16FromUtf8(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(wide.c_str()));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // FlushFileBuffers needs a handle with write access; every sharing mode is granted so that a
    // file others hold open can still be flushed.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(wide.c_str()), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
#else
    // Read-only access is enough for fsync, and it also opens a folder.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = fsync(descriptor) == 0;
    close(descriptor);
    return flushed;
#endif
}
