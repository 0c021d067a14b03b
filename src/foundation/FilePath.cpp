#include "foundation/FilePath.h"

#include <system_error>

#ifdef _WIN32
#include "foundation/Text.h"

#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// A path the file system takes letter for letter ("\\?\C:\...", "\\?\UNC\server\share\...",
// a device's "\\.\..."): no separator or ".." in it may be touched.
bool IsVerbatim(const std::string &path)
{
    return path.size() >= 4 && path[0] == '\\' && path[1] == '\\' && (path[2] == '?' || path[2] == '.')
        && path[3] == '\\';
}

// The same path without the prefix that has it taken letter for letter, where it names a drive's
// or a share's file: "\\?\C:\..." -> "C:\...", "\\?\UNC\server\..." -> "\\server\...".
std::string WithoutVerbatimPrefix(const std::string &path)
{
    if (path.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\" + path.substr(7);
    if (path.rfind("\\\\?\\", 0) == 0 && path.size() >= 6 && path[5] == ':')
        return path.substr(4);
    return path;
}

// Windows' own absolute form of the path: the current drive and folder put in front of a
// relative one, "." and ".." resolved, '/' made '\'; a share's "\\server\share" kept.
std::string FullPathName(const std::string &path)
{
    const std::u16string wide = Utf16FromUtf8(path);
    const auto *name = reinterpret_cast<const wchar_t *>(wide.c_str());
    const DWORD needed = GetFullPathNameW(name, 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::u16string full(needed, u'\0');
    const DWORD written = GetFullPathNameW(name, needed, reinterpret_cast<wchar_t *>(full.data()), nullptr);
    if (written == 0 || written >= needed)
        return path;
    full.resize(written);
    return Utf8FromUtf16(full);
}
#endif

} // namespace

std::filesystem::path PathFromUtf8(const std::string &path)
{
#ifdef _WIN32
    // The C runtime under the standard library's file functions takes no '?' in a path at all
    // (it would be a wildcard), so a path taken letter for letter goes to it in its plain form.
    return std::filesystem::u8path(WithoutVerbatimPrefix(path));
#else
    return std::filesystem::u8path(path);
#endif
}

std::string Utf8FromPath(const std::filesystem::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string NativeSeparators(const std::string &path)
{
#ifdef _WIN32
    if (IsVerbatim(path))
        return path;
    std::string native = path;
    for (char &c : native) {
        if (c == '/')
            c = '\\';
    }
    return native;
#else
    return path;
#endif
}

std::string AbsolutePath(const std::string &path)
{
#ifdef _WIN32
    // Windows' own rules, not the standard library's, which takes "\\server\share" for a
    // folder "server" on the current drive.
    return IsVerbatim(path) || path.empty() ? path : FullPathName(path);
#else
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
    return error ? path : Utf8FromPath(absolute.lexically_normal());
#endif
}

std::string SiblingWithSuffix(const std::string &path, const std::string &suffix)
{
    // Only the name is worked on, nothing is asked of the file system: the path keeps its form.
    const std::filesystem::path file = std::filesystem::u8path(path);
    // The extension is what follows the name's last dot, a leading one included.
    const std::string name = Utf8FromPath(file.filename());
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot + 1 == name.size() ? "" : name.substr(dot);
    return NativeSeparators(Utf8FromPath(file.parent_path() / std::filesystem::u8path(stem + suffix + extension)));
}

std::string PathInFolder(const std::string &folder, const std::string &name)
{
#ifdef _WIN32
    return folder + '\\' + name;
#else
    return folder + '/' + name;
#endif
}

bool PathExists(const std::string &path)
{
    std::error_code error;
    // A link that leads nowhere still stands at path.
    return std::filesystem::exists(std::filesystem::symlink_status(PathFromUtf8(path), error));
}

void RemoveFile(const std::string &path)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(PathFromUtf8(path), error))
        std::filesystem::remove(PathFromUtf8(path), error);
}
