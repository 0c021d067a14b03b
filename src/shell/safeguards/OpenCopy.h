#pragma once

#include <string>

class DataFile;

// Opens the copy of the data file at path in file. A copy that does not open is refused:
// RunError PathFileAccess, "<name> does not open (why).", where name says which copy it is.
void OpenCopy(DataFile &file, const std::string &path, const std::string &name);
