#pragma once

#include "foundation/Value.h"

#include <string>
#include <vector>

class DataFile;

// The data file's update history as far as this patch is concerned.
struct PatchHistory {
    std::vector<std::vector<Value>> rows; // every row, each as its values
    bool namesPatch = false;              // a row names this patch
    std::string laterPatch;               // a patch recorded after this one's last row; empty: none

    // The history of other is where this one begins: the patch only adds to it.
    bool BeginsWith(const PatchHistory &other) const;
};

// Throws RunError when the history cannot be read.
PatchHistory ReadPatchHistory(DataFile &file, const std::string &patchName);
