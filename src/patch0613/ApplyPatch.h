#pragma once

#include "datafile/Query.h"
#include "patch0613/PatchReport.h"

class PatchLog;
struct EditSession;

// Patch 0613 from start to end: the QD probability edit, the renames and note replacements in
// their groups with progress and panel stamps, and the V presence check. Its own failures end
// it with one report; the edits report theirs and the script goes on. Each step is stored
// whole or undone. Every outcome goes to the log as it happens and into the report returned.
PatchReport ApplyPatch(EditSession &session, PatchLog &log);

// The row the QD probability edit opens.
Query ProbabilityEditQuery();
