/*
 * Lists the paths start-up tries as the data file. A command-line path, made absolute, is the only
 * one. Otherwise the file beside the program comes first and the stored DataPath setting second.
 */
#include "shell/DataFileCandidates.h"

#include "foundation/FilePath.h"
#include "shell/platform/SettingsStore.h"
#include "shell/ProgramOptions.h"

std::string DataFileBeside(const std::string &programFolder)
{
    return PathInFolder(programFolder, "ORVAData.mdb");
}

std::vector<std::string> DataFileCandidates(const ProgramOptions &options, const std::string &programFolder,
                                            SettingsStore &settings)
{
    if (!options.dataFile.empty())
        return {NativeSeparators(AbsolutePath(options.dataFile))};
    std::vector<std::string> candidates = {DataFileBeside(programFolder)};
    const std::string setting = settings.ReadValue("ORVA", "QLSData", "DataPath");
    // An empty or missing setting adds nothing, so the list holds one or two paths.
    if (!setting.empty())
        candidates.push_back(setting);
    return candidates;
}
