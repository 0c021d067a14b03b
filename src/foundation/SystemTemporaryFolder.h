#pragma once

#include "foundation/TemporaryFolder.h"

#include <cstdint>
#include <string>

// The temporary folder "<name>-…" under the system's temporary folder ($TMPDIR or /tmp; on
// Windows GetTempPathW's), made on first use. Folders of that name left by killed runs are
// removed when the next program starts: on Linux those whose lock (flock, held while the
// program runs) nobody holds, on Windows those whose process, named in the folder's name, has
// ended.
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
