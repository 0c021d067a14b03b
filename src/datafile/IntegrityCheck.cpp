#include "datafile/IntegrityCheck.h"

#include "datafile/EngineError.h"
#include "foundation/RunError.h"

void RequireIntact(const std::function<std::vector<std::string>()> &findings)
{
    std::vector<std::string> found;
    try {
        found = findings();
    } catch (const EngineError &failure) {
        if (failure.Kind() == FailureKind::Locked)
            throw;
        found = {failure.Description()};
    }
    if (found == std::vector<std::string>{"ok"})
        return;
    throw RunError(ErrNo::DataFileDamaged,
                   "The data file is damaged (" + (found.empty() ? std::string("no findings") : found.front()) + ").");
}
