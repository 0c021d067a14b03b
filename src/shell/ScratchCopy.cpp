/*
 * Prepares a dry run's scratch copy. It opens the data file, copies it into a temporary folder
 * through the file's own engine, and then reopens the same DataFile object on that copy.
 */
#include "shell/ScratchCopy.h"

#include "datafile/DataFile.h"
#include "foundation/FilePath.h"
#include "shell/TemporaryFolder.h"

bool OpenScratchCopy(DataFile &file, const std::string &path, TemporaryFolder &folder, std::string &failure)
{
    file.SetDataPath(path);
    file.OpenDataFile();
    if (!file.IsOpen()) {
        failure = file.OpenFailure();
        return false;
    }
    const std::string folderPath = folder.Path();
    // An empty folder path means no folder could be had, so the open original is closed before
    // returning.
    if (folderPath.empty()) {
        file.CloseDataFile();
        failure = "no temporary folder for a copy: " + folder.Failure();
        return false;
    }
    const std::string copy = Utf8FromPath(PathFromUtf8(folderPath) / PathFromUtf8(path).filename());
    try {
        file.CopyTo(copy);
    } catch (const RunError &error) {
        file.CloseDataFile();
        failure = "cannot be copied for a dry run: " + error.Description();
        return false;
    }
    // The original is closed before the DataFile is pointed at the copy, so afterwards only the
    // copy is open.
    file.CloseDataFile();
    file.SetDataPath(copy);
    file.OpenDataFile();
    if (file.IsOpen())
        return true;
    failure = file.OpenFailure();
    return false;
}
