#pragma once

#include "datafile/DataFile.h"

// Counts the rows of the data file that the calls since its creation changed.
class ChangeCount {
public:
    explicit ChangeCount(const DataFile &file) : file_(file), before_(file.changedRows()) {}
    int counted() const { return file_.changedRows() - before_; }

private:
    const DataFile &file_;
    int before_;
};
