#pragma once

#include <string>
#include <vector>

// Files as a test sees them from outside the program, to compare before and after.

// The file's bytes; empty when there is no file.
std::string ContentOf(const std::string &path);
// Makes the file hold exactly these bytes.
void WriteContent(const std::string &path, const std::string &content);
// The names in the folder, sorted.
std::vector<std::string> Listing(const std::string &folder);
