#pragma once

#include "foundation/TemporaryFolder.h"

#include <cstdint>
#include <string>

// The temporary folder "<name>-…" under the system's temporary folder ($TMPDIR or /tmp; on
// Windows GetTempPathW's), made on first use. On Linux it is held with the system's lock
// (flock) while the program runs, so folders of that name left by killed runs hold no lock and
// the next program removes them when it starts; on Windows its name carries the process's
// number.
class SystemTemporaryFolder : public TemporaryFolder {
public:
    explicit SystemTemporaryFolder(std::string name);
    ~SystemTemporaryFolder() override;
    SystemTemporaryFolder(const SystemTemporaryFolder &) = delete;
    SystemTemporaryFolder &operator=(const SystemTemporaryFolder &) = delete;

    std::string Path() override;
    std::string Failure() const override { return failure_; }

private:
    std::string name_;
    std::string path_;
    std::string failure_;
    std::intptr_t lock_ = -1; // the folder's own lock, where the system has one
};
