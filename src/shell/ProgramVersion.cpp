/*
 * Formats the patch definition's version in two ways. VersionText gives major, minor and revision
 * after "Ver: " with a trailing space, and ProgramVersion gives all four parts, the patch part
 * included.
 */
#include "shell/ProgramVersion.h"

#include "patchengine/PatchDefinition.h"

std::string VersionText()
{
    const PatchVersion &version = ThisPatch().version;
    return "Ver: " + std::to_string(version.major) + "." + std::to_string(version.minor) + "."
        + std::to_string(version.revision) + " ";
}

std::string ProgramVersion()
{
    const PatchVersion &version = ThisPatch().version;
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch)
        + "." + std::to_string(version.revision);
}
