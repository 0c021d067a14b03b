#include "datafile/IntegrityCheck.h"

#include "datafile/EngineError.h"
#include "foundation/RunError.h"

void RequireIntact(const std::function<std::vector<std::string>()> &findings)
{
    std::vector<std::string> found;
    try {
        found = findings();
    } catch (const EngineError &failure) {
        // A file held by another program, or a disk that would not read it, is not damaged.
        if (failure.Kind() == FailureKind::Locked || failure.Kind() == FailureKind::DiskError
            || failure.Kind() == FailureKind::DiskFull)
            throw;
        found = {failure.Description()};
    }
    if (found == std::vector<std::string>{"ok"})
        return;
    throw RunError(ErrNo::DataFileDamaged,
                   "The data file is damaged (" + (found.empty() ? std::string("no findings") : found.front()) + ").");
}
