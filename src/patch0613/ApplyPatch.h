#pragma once

class PatchLog;
struct EditSession;

// Patch 0613 from start to end: the QD probability edit, the renames and note replacements in
// their groups with progress and panel stamps, and the V presence check. Its own failures end
// it with one report; the edits report theirs and the script goes on. Every edit is recorded
// in the log.
void ApplyPatch(EditSession &session, PatchLog &log);
