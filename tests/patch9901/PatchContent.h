#pragma once

#include "patchengine/PatchScript.h"

#include <array>

// A small patch on the demo data file: a rename with its designation (GKM), a note written to a
// taxon found by name (TLW) and a presence check that stamps V, with no probability edit.
namespace Patch9901 {

extern const std::array<EditStep, 3> EditSteps;
extern const std::array<EditGroup, 3> EditGroups;
extern const std::array<PanelStamp, 2> PanelStamps;

extern const PatchScript Script;

} // namespace Patch9901
