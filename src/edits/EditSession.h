#pragma once

#include "datafile/DataFile.h"
#include "edits/FailureReport.h"
#include "edits/StatusDisplay.h"
#include "foundation/RunError.h"

// What every edit reaches: the data file start-up opened, where failures are reported, and
// where status texts and progress are shown.
struct EditSession {
    DataFile *dataFile; // none when start-up opened no data file
    FailureReport &errors;
    StatusDisplay &display;

    DataFile &File() const
    {
        if (dataFile == nullptr)
            throw RunError(ErrNo::ObjectNotSet, "Object variable or With block variable not set");
        return *dataFile;
    }
};
