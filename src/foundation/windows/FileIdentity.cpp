#include "foundation/FileIdentity.h"

#include "foundation/windows/WideText.h"

#include <vector>
#include <windows.h>

namespace {

// A handle on the file itself (links and junctions followed) that neither reads nor writes it,
// so a file another program holds opens too.
HANDLE OpenForIdentity(const std::string &path)
{
    return CreateFileW(Wide(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The final path as Windows gives it, "\\?\C:\x" or "\\?\UNC\server\share\x", in the
// spelling every other part of the program uses.
std::wstring WithoutLongPrefix(const std::wstring &path)
{
    const std::wstring share = L"\\\\?\\UNC\\";
    const std::wstring local = L"\\\\?\\";
    if (path.compare(0, share.size(), share) == 0)
        return L"\\\\" + path.substr(share.size());
    if (path.compare(0, local.size(), local) == 0)
        return path.substr(local.size());
    return path;
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::string &path)
{
    const HANDLE file = OpenForIdentity(path);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

std::string RealPathOf(const std::string &path)
{
    const HANDLE file = OpenForIdentity(path);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(file);
    if (length == 0 || length >= buffer.size())
        return path;
    return Narrow(WithoutLongPrefix(std::wstring(buffer.data(), length)));
}
