#pragma once

#include <QString>
#include <QTemporaryDir>

// A copy of a data file in a temporary folder of its own, away from the file's folder: a dry
// run patches the copy, so the original is only read. The folder goes with the object.
class ScratchCopy {
public:
    // The copy's path; empty when the original is missing or cannot be copied (failure()
    // then says why).
    QString copyOf(const QString &original);
    QString failure() const { return failure_; }

private:
    QTemporaryDir folder_;
    QString failure_;
};
