#pragma once

#include <string>

// Makes what was written to a file, or a folder's entries (a file renamed into it), reach the
// disk before the program goes on. False when the system refused.
bool FlushToDisk(const std::string &path);
