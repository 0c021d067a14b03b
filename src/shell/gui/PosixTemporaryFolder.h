#pragma once

#include "shell/TemporaryFolder.h"

#include <string>

// The temporary folder "<name>-XXXXXX" under $TMPDIR (or /tmp), made on first use and held with
// the system's lock (flock) while the program runs. Folders of that name left by killed runs
// hold no lock: the next program removes them when it starts.
class PosixTemporaryFolder : public TemporaryFolder {
public:
    explicit PosixTemporaryFolder(std::string name);
    ~PosixTemporaryFolder() override;
    PosixTemporaryFolder(const PosixTemporaryFolder &) = delete;
    PosixTemporaryFolder &operator=(const PosixTemporaryFolder &) = delete;

    std::string Path() override;
    std::string Failure() const override { return failure_; }

private:
    std::string name_;
    std::string path_;
    std::string failure_;
    int descriptor_ = -1;
};
