/*
 * Builds the suffixes for copies of the data file from the patch's number.
 */
#include "patchengine/PatchDefinition.h"

std::string BackupSuffix(const PatchDefinition &patch)
{
    return std::string("-before-") + patch.number;
}

std::string PatchedCopySuffix(const PatchDefinition &patch)
{
    return std::string("-after-") + patch.number;
}
