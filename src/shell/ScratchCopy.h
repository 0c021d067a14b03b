#pragma once

#include <string>

class DataFile;
class TemporaryFolder;

// A dry run patches a copy of the data file in a temporary folder of its own, away from the
// file's folder, so the file itself is only read. The copy is taken through the file's engine,
// so a journal beside the file counts.
//
// Opens the data file at path, copies it into the folder and leaves the copy open in its
// place. False when the file does not open or cannot be copied; failure then says why.
bool OpenScratchCopy(DataFile &file, const std::string &path, TemporaryFolder &folder, std::string &failure);
