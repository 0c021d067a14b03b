/*
 * Moves an open DataFile onto a copy of itself in a temporary folder: the copy keeps the file's
 * name, is written through the file's own CopyTo, then is reopened in its place.
 */
#include "shell/safeguards/ScratchCopy.h"

#include "datafile/DataFile.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "foundation/TemporaryFolder.h"
#include "shell/safeguards/OpenCopy.h"

void SwitchToScratchCopy(DataFile &file, TemporaryFolder &folder)
{
    const std::string folderPath = folder.Path();
    if (folderPath.empty()) {
        file.CloseDataFile();
        throw RunError(ErrNo::PathFileAccess, "No temporary folder for a copy of the data file: " + folder.Failure());
    }
    const std::string copy = Utf8FromPath(PathFromUtf8(folderPath) / PathFromUtf8(file.DataPath()).filename());
    try {
        file.CopyTo(copy);
    } catch (const RunError &) {
        file.CloseDataFile();
        throw RunError(ErrNo::PathFileAccess, "The data file could not be copied for a dry run.");
    }
    // The file is closed before OpenCopy points the same DataFile at the copy.
    file.CloseDataFile();
    OpenCopy(file, copy, "The copy of the data file");
}
