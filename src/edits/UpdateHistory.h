#pragma once

#include "foundation/RunError.h"
#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

struct EditSession;

// The row a patch leaves in the data file's update history.
struct UpdateRecord {
    DateTime date;
    std::int16_t minor;
    std::int16_t build;
    std::string patchName; // stored as its first 50 characters
};

// What WriteUpdateHistory came to.
struct HistoryResult {
    enum class Outcome { Added, Present, Failed };
    Outcome outcome = Outcome::Failed;
    std::optional<RunError> failure; // already reported
};

// Appends the record to "updates" unless the last row already names this patch, in one
// transaction with that look. Reports its own failures.
HistoryResult WriteUpdateHistory(EditSession &session, const UpdateRecord &record);
