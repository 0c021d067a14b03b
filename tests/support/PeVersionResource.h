#pragma once

#include <cstdint>
#include <map>
#include <string>

// What Windows reads from a program file for its Properties page: the machine the file is built
// for and the version resource's fixed numbers and texts.
struct PeVersionResource {
  std::uint16_t machine = 0;                   // 0x14c for x86, 0x8664 for x64
  std::string fileVersion, productVersion;     // the fixed numbers, as "a.b.c.d"
  std::map<std::string, std::string> strings;  // StringFileInfo's texts, by their names
};

// Reads the program file's headers and its version resource (type 16), with the same checks
// Windows makes; throws std::runtime_error naming what is not there or not well formed.
PeVersionResource ReadPeVersionResource(const std::string &bytes);
