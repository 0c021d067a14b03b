#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

// What the file system refused: the program's number for it (ErrNo) and the system's reason
// in plain words. A number of 0 means nothing was refused.
struct FileRefusal {
    std::int32_t number = 0;
    std::string reason;

    explicit operator bool() const { return number != 0; }
};

// Moves from to a name where no file stands; refuses rather than replace one.
FileRefusal RenameWithoutReplacing(const std::string &from, const std::string &to);
// Puts from in to's place in one step: to names either file, never half of one. A file that
// another program holds is refused as in use, one this user may not replace as read-only.
FileRefusal RenameOver(const std::string &from, const std::string &to);
// Copies the file from to a new file at to, refusing to replace one; the system's error, if any.
std::error_code CopyToNewFile(const std::string &from, const std::string &to);
// Makes what was written to a file, or a folder's entries (a file renamed into it), reach the
// disk before the program goes on. False when the system refused.
bool FlushToDisk(const std::string &path);
// Whether reading the file at path goes over a network: a share (\\server\share\…) or a
// network drive on Windows, an NFS or SMB mount on Linux.
bool IsOnNetworkShare(const std::string &path);
// The file at path opened for appending, made when missing, without waiting for a reader (a
// FIFO) or a device; null, with why, when it is not a regular file or does not open.
std::FILE *OpenForAppending(const std::string &path, std::string &why);
// Why OpenForAppending refuses what is not a regular file.
inline constexpr const char *NotARegularFile = "not a regular file";
