#pragma once

#include "patchengine/PatchScript.h"

#include <string>

struct PatchVersion {
    short major;
    short minor;
    short patch;
    short revision;
};

// One patch as the program presents and applies it: the names it goes by, its version and
// the script it runs. The build writes the names and the version from the patch's folder.
struct PatchDefinition {
    const char *number;      // "0613"
    const char *name;        // "Patch 0613": the update history's row and the program's texts
    const char *title;       // "ORVA Patch 0613": the window's and the message boxes' title
    const char *description; // the window's text, and the reason the run records
    const char *fileName;    // "ORVAPatch-0613": the program's file, log and temporary folder
    PatchVersion version;
    const PatchScript &script;
};

// "-before-0613": the copy of the data file kept before the patch's first write.
std::string BackupSuffix(const PatchDefinition &patch);
// "-after-0613": where a restore keeps the patched file.
std::string PatchedCopySuffix(const PatchDefinition &patch);

// The patch this program applies: each patch's folder defines it, and a program links one.
const PatchDefinition &ThisPatch();
