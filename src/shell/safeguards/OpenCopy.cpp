/*
 * Points a DataFile at a path and opens it, turning a failed open into a RunError naming the copy.
 */
#include "shell/safeguards/OpenCopy.h"

#include "datafile/DataFile.h"
#include "foundation/RunError.h"

void OpenCopy(DataFile &file, const std::string &path, const std::string &name)
{
    file.SetDataPath(path);
    file.OpenDataFile();
    if (!file.IsOpen())
        throw RunError(ErrNo::PathFileAccess, name + " does not open (" + file.OpenFailure() + ").");
}
