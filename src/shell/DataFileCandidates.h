#pragma once

#include <string>
#include <vector>

struct ProgramOptions;
class SettingsStore;

// "ORVAData.mdb" in the program's folder, joined with the platform's own separator (the
// folder text is not examined).
std::string DataFileBeside(const std::string &programFolder);
// The files start-up may open as the data file, in the order it tries them: the one --data-file
// names, else the one beside the program and the one the DataPath setting names.
std::vector<std::string> DataFileCandidates(const ProgramOptions &options, const std::string &programFolder,
                                            SettingsStore &settings);
