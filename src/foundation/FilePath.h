#pragma once

#include <filesystem>
#include <string>

// Paths are UTF-8 text inside the program; the file system takes them as std::filesystem
// paths, which on Windows are UTF-16, and where a drive's or a share's path is taken letter
// for letter ("\\?\C:\...", "\\?\UNC\..."), its plain form, which the C runtime can take.
std::filesystem::path PathFromUtf8(const std::string &path);
std::string Utf8FromPath(const std::filesystem::path &path);
// The path with the platform's own separators ('\' on Windows), as messages show it; a
// Windows path taken letter for letter ("\\?\...") stays as it is.
std::string NativeSeparators(const std::string &path);
// The absolute form of a path, or the path itself when it cannot be made absolute. On Windows
// a share's path ("\\server\share\...") stays one, and a path taken letter for letter
// ("\\?\C:\...", "\\?\UNC\...") stays as it is.
std::string AbsolutePath(const std::string &path);
// The path of a file beside this one, its name's stem followed by suffix and then the name's
// extension (what follows its last dot): "/x/ORVAData.mdb", "-before-0613" -> "/x/ORVAData-before-0613.mdb".
std::string SiblingWithSuffix(const std::string &path, const std::string &suffix);
// The path of the file name in folder, joined by the platform's own separator.
std::string PathInFolder(const std::string &folder, const std::string &name);
// Whether anything (a file, a folder) stands at path.
bool PathExists(const std::string &path);
// Removes a file left at path; something else standing there (a folder) stays.
void RemoveFile(const std::string &path);
