#include "foundation/FilePath.h"

#include <system_error>

std::filesystem::path PathFromUtf8(const std::string &path)
{
    return std::filesystem::u8path(path);
}

std::string Utf8FromPath(const std::filesystem::path &path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string NativeSeparators(const std::string &path)
{
#ifdef _WIN32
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
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), error);
    return error ? path : Utf8FromPath(absolute.lexically_normal());
}

std::string SiblingWithSuffix(const std::string &path, const std::string &suffix)
{
    const std::filesystem::path file = PathFromUtf8(path);
    // The extension is what follows the name's last dot, a leading one included.
    const std::string name = Utf8FromPath(file.filename());
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos || dot + 1 == name.size() ? "" : name.substr(dot);
    return NativeSeparators(Utf8FromPath(file.parent_path() / PathFromUtf8(stem + suffix + extension)));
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
