#pragma once

#include <string>

// The texts that name this patch.
struct PatchIdentity {
    std::string PatchName;
    std::string PatchTitle;
    std::string PatchDescription;
};

// Patch 0613's.
PatchIdentity Patch0613Identity();

// "Ver: 1.0.771 ": the patch program's own version, shown in the status bar.
std::string VersionText();
// "1.0.0.771": the program's file version.
std::string ProgramVersion();
