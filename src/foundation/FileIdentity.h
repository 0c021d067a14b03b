#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file a path reaches, whatever name (a link, a hard link, a junction) it goes by: the
// device and inode, or on Windows the volume's serial number and the file's index on it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const FileIdentity &other) const { return volume == other.volume && index == other.index; }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
    // "<volume>-<index>", for a name that every path of the file shares.
    std::string Text() const;
};

// The identity of the file that path reaches, links followed; none when nothing is there.
std::optional<FileIdentity> IdentityOf(const std::string &path);
// The file that path reaches with every link resolved; the path itself when it cannot be.
// On Windows a share stays a share (\\server\share\...) and a drive a drive (C:\...).
std::string RealPathOf(const std::string &path);
// Whether path names a regular file itself, not a link to one, a folder or a device.
bool IsOwnRegularFile(const std::string &path);
