/*
 * Defines the data of a small test patch: three edit steps (a rename with its designation, a note
 * written to a taxon found by name, and a presence check), the three groups they fall in, stamps
 * for the GKM and V panels, and the script holding them.
 */
#include "patch9901/PatchContent.h"

namespace Patch9901 {

// clang-format off
const std::array<EditStep, 3> EditSteps = {{
    {1, 1, StepForm::RenameWithDesignation, "GKMBASE", "E. lentum",            "Eggerthella lenta", nullptr,   nullptr},
    {2, 2, StepForm::NoteOnly,              "TLWBASE", "Prev. melaninogenica", nullptr,             "TLWINFO",
     "Pigmented Prevotella of the oral cavity; the test patch's note."},
    {3, 3, StepForm::PresenceCheck,         "VBASE",   "C. auris",             nullptr,             nullptr,   nullptr},
}};

const std::array<EditGroup, 3> EditGroups = {{
    {1, "GKM", true},
    {2, "TLW", false},
    {3, "V",   false},
}};

const std::array<PanelStamp, 2> PanelStamps = {{
    {"GKM", "01/09/2099", "9.01"},
    {"V",   "01/09/2099", "9.01"},
}};
// clang-format on

const PatchScript Script = {nullptr, EditSteps, EditGroups, PanelStamps, 0};

} // namespace Patch9901
