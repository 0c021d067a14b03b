#pragma once

#include <string>
#include <vector>

class LogFile;
struct Platform;

// --restore: puts the copy made before the patch back in the data file's place. The copy must
// be intact and be this data file from before the patch: its update history names no "Patch
// 0613" and is the start of the data file's. The same lock and checks as Apply come first; the
// patched file is kept beside it (never overwriting a file), and the data file is replaced in
// one rename, so a kill at any moment leaves either the patched file or the restored one under
// its name. With --dry-run it only says what it would do. Returns the ExitStatus.
int RunRestore(Platform &given, LogFile &logFile);

// The copies a restore may put back, in the order the patch makes them: the files under the
// backup's names beside the data file ("…-before-0613", "…-before-0613-2", ...).
std::vector<std::string> BackupsOf(const std::string &dataPath);
// "<stem>-after-0613<ext>" beside the data file: where a restore keeps the patched file.
std::string PatchedCopyPathFor(const std::string &dataPath);
