/*
 * Makes one private temporary folder per object, on first request, under TMPDIR or /tmp, and
 * removes it on destruction. The folder's directory descriptor holds an flock for the object's
 * lifetime. Because that lock ends with the descriptor, even when a process dies, the constructor
 * removes same-named folders whose lock nobody holds. Path caches both the folder and any failure,
 * so creation is attempted once.
 */
#include "foundation/SystemTemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path TemporaryRoot()
{
    const char *root = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return root && *root ? fs::path(root) : fs::path("/tmp");
}

// The folder's lock, taken without waiting; -1 when another program holds it or the folder
// cannot be opened.
int LockFolder(const fs::path &folder)
{
    // O_NOFOLLOW refuses a symbolic link standing in place of the folder.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return -1;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        return descriptor;
    ::close(descriptor);
    return -1;
}

// Removes the folders of this name whose program is gone: no program holds their lock.
void RemoveLeftFolders(const std::string &name)
{
    std::error_code error;
    const std::string prefix = name + "-";
    std::vector<fs::path> left;
    // Iteration stops at the first error; a failed read of the root removes nothing.
    for (fs::directory_iterator entry(TemporaryRoot(), error), end; !error && entry != end; entry.increment(error)) {
        const std::string entryName = entry->path().filename().string();
        // Only "<name>-" plus exactly six characters, the part mkdtemp fills in, matches; for
        // "app", "app-a1B2c3" matches.
        if (entryName.size() == prefix.size() + 6 && entryName.compare(0, prefix.size(), prefix) == 0
            && entry->is_directory(error) && !entry->is_symlink(error))
            left.push_back(entry->path());
    }
    for (const fs::path &folder : left) {
        const int descriptor = LockFolder(folder);
        // A held lock means its program still runs.
        if (descriptor < 0)
            continue;
        // Removed while locked, so a starting program cannot claim it meanwhile.
        fs::remove_all(folder, error);
        ::close(descriptor);
    }
}

} // namespace

SystemTemporaryFolder::SystemTemporaryFolder(std::string name) : name_(std::move(name))
{
    RemoveLeftFolders(name_);
}

SystemTemporaryFolder::~SystemTemporaryFolder()
{
    // Path never succeeded, so there is nothing to remove.
    if (lock_ < 0)
        return;
    std::error_code error;
    fs::remove_all(path_, error);
    ::close(static_cast<int>(lock_));
}

std::string SystemTemporaryFolder::Path()
{
    // After a failure path_ stays empty and every later call returns it.
    if (lock_ >= 0 || !failure_.empty())
        return path_;
    std::string pattern = (TemporaryRoot() / (name_ + "-XXXXXX")).string();
    // mkdtemp fills the XXXXXX in pattern in place and creates the folder with owner-only
    // permissions.
    if (!::mkdtemp(pattern.data())) {
        failure_ = std::strerror(errno);
        return path_;
    }
    // Locked at once, so that a program starting meanwhile leaves it alone.
    lock_ = LockFolder(pattern);
    if (lock_ < 0) {
        failure_ = std::strerror(errno);
        std::error_code error;
        fs::remove_all(pattern, error);
        return path_;
    }
    path_ = pattern;
    return path_;
}
