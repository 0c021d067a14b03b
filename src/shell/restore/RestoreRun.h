#pragma once

class LogFile;
struct Platform;

// --restore: puts the copy made before the patch back in the real data file's place (links
// followed). The copy must be this data file from before the patch (see BackupSet). The same
// lock and checks as Apply come first; the patched file is kept beside it (never overwriting
// another file), and the data file is replaced in one rename, so a kill at any moment leaves
// either the patched file or the restored one under its name, and the next restore completes
// what a stopped one began. A data file that already is the copy is told so and left alone.
// With --dry-run it only says what it would do. Returns the ExitStatus.
int RunRestore(Platform &given, LogFile &logFile);
