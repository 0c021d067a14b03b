#pragma once

#include "datafile/DataFile.h"
#include "shell/ErrorReport.h"
#include "shell/RunError.h"
#include "shell/StatusDisplay.h"

// What every edit reaches: the data file start-up opened, the shared error report and the
// window's status operations.
struct EditSession {
    DataFile *dataFile; // none when start-up opened no data file
    ErrorReport &errors;
    StatusDisplay &display;

    DataFile &file() const
    {
        if (dataFile == nullptr)
            throw RunError(ErrNo::ObjectNotSet,
                           QStringLiteral("Object variable or With block variable not set"));
        return *dataFile;
    }
};
