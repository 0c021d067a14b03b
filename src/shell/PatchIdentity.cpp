/*
 * Supplies this patch's name, title and description. It also builds the two forms of the program's
 * version from the build's version numbers.
 */
#include "shell/PatchIdentity.h"

#include "BuildIdentity.h"

PatchIdentity Patch0613Identity()
{
    return {"Patch 0613", "ORVA Patch 0613",
            "The patch will modify probabilities for Burkholderia pseudomallei in the Quanta QD Plus System "
            "and will update taxonomy and notes in multiple Quanta systems.\r\n"};
}

std::string VersionText()
{
    // The trailing space is part of the status-bar text.
    return "Ver: " + std::to_string(BuildIdentity::VersionMajor) + "." + std::to_string(BuildIdentity::VersionMinor)
        + "." + std::to_string(BuildIdentity::VersionRevision) + " ";
}

std::string ProgramVersion()
{
    // Unlike VersionText, a fixed 0 fills the third field here, so the revision becomes the
    // fourth.
    return std::to_string(BuildIdentity::VersionMajor) + "." + std::to_string(BuildIdentity::VersionMinor) + ".0."
        + std::to_string(BuildIdentity::VersionRevision);
}
