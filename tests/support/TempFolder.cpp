/*
 * Makes a uniquely named folder under the system's temporary folder and removes it, with
 * everything in it, on destruction. The path is kept as UTF-8 text and converted with the
 * foundation's path helpers.
 */
#include "support/TempFolder.h"

#include "foundation/FilePath.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

TempFolder::TempFolder()
{
    // One counter is shared by every instance in the process, so two folders made on the same
    // clock tick still get different names. An existing name makes create_directory return false,
    // and the next number is tried, up to 100 times.
    static std::atomic<unsigned> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("orva-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = Utf8FromPath(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // A test may have taken the write bits away; give them back so the folder can go.
    std::filesystem::permissions(PathFromUtf8(path_), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    // The error_code overloads keep the destructor from throwing; a failed removal leaves the
    // folder in place.
    std::filesystem::remove_all(PathFromUtf8(path_), error);
}

std::string TempFolder::FilePath(const std::string &name) const
{
    // The parts are joined with '/' whatever the platform, and the name is not checked.
    return path_ + "/" + name;
}
