#pragma once

#include <string>

class DataFile;
class TemporaryFolder;

// A dry run patches a copy of the data file in a temporary folder of its own, away from the
// file's folder, so the file itself is only read. The copy is taken through the file's engine,
// so a journal or write-ahead log beside the file counts.
//
// Copies the open data file into the folder and leaves the copy open in its place. Throws
// RunError when it cannot, with the data file closed.
void SwitchToScratchCopy(DataFile &file, TemporaryFolder &folder);
