#pragma once

#include "datafile/Query.h"
#include "patchengine/PatchReport.h"

class PatchLog;
struct EditSession;
struct PatchScript;
struct ProbabilityEdit;

// A patch's script from start to end: its probability edit, the renames and note replacements
// in their groups with progress and panel stamps, and the presence checks. Its own failures end
// it with one report; the edits report theirs and the script goes on. Each step is stored
// whole or undone. Every outcome goes to the log as it happens and into the report returned.
PatchReport ApplyPatch(EditSession &session, PatchLog &log, const PatchScript &script);

// The row a probability edit opens.
Query ProbabilityEditQuery(const ProbabilityEdit &edit);
