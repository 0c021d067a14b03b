/*
 * Makes a QTemporaryDir when its path is first asked for and keeps it for the object's life.
 */
#include "shell/gui/QtTemporaryFolder.h"

#include <QTemporaryDir>

QtTemporaryFolder::QtTemporaryFolder() = default;

QtTemporaryFolder::~QtTemporaryFolder() = default;

std::string QtTemporaryFolder::Path()
{
    if (!folder_)
        folder_ = std::make_unique<QTemporaryDir>();
    // A folder that could not be made gives an empty path; Failure then explains it.
    return folder_->isValid() ? folder_->path().toStdString() : std::string();
}

std::string QtTemporaryFolder::Failure() const
{
    // Before Path() is first called, there is no failure to report.
    return folder_ ? folder_->errorString().toStdString() : std::string();
}
