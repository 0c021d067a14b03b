#pragma once

#include "patchengine/PatchScript.h"

#include <array>
#include <cstdint>

// What patch 0613 changes, as constant data: read top to bottom like the patch itself.
namespace Patch0613 {

extern const std::array<EditStep, 56> EditSteps;
extern const std::array<EditGroup, 17> EditGroups;

// One stamp per panel, found by its code; V's only when the presence check finds no taxon.
extern const std::array<PanelStamp, 10> PanelStamps;

// The QD probability edit: the row it opens and the values assigned to it, in order.
// MLF follows them, computed from the row.
inline constexpr const char *ProbabilityEditTable = "QDBASE";
inline constexpr std::int16_t ProbabilityEditId = 62;
extern const std::array<FieldValue, 20> ProbabilityEditValues;
// The likelihood multiplies the 18 tests among them, ADH to OXI, in this order.
inline constexpr std::size_t FirstTestValue = 1;
inline constexpr std::size_t TestValueCount = 18;
inline constexpr const char *LikelihoodColumn = "MLF";
extern const ProbabilityEdit QDProbabilityEdit;

// The whole of it, as the engine runs it.
extern const PatchScript Script;

} // namespace Patch0613
