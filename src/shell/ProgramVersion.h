#pragma once

#include <string>

// "Ver: 1.0.771 ": the patch program's own version, shown in the status bar.
std::string VersionText();
// "1.0.0.771": the program's file version.
std::string ProgramVersion();
