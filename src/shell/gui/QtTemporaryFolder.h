#pragma once

#include "shell/TemporaryFolder.h"

#include <memory>

class QTemporaryDir;

// The temporary folder as Qt's QTemporaryDir, made on first use.
class QtTemporaryFolder : public TemporaryFolder {
public:
    QtTemporaryFolder();
    ~QtTemporaryFolder() override;

    std::string Path() override;
    std::string Failure() const override;

private:
    std::unique_ptr<QTemporaryDir> folder_;
};
