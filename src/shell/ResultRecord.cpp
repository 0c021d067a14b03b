/*
 * Builds the single closing record of a run from a RunResult, field by field in a fixed order.
 */
#include "shell/ResultRecord.h"

#include "shell/RecordValue.h"

std::string ResultRecord(const RunResult &result)
{
    // Empty backup or data-file paths are written as the word none.
    const auto orNone = [](const std::string &path) { return path.empty() ? std::string("none") : path; };
    return "result " + RecordField("outcome", OutcomeWord(result.outcome)) + " "
        + RecordField("exit", std::to_string(result.exitStatus)) + " " + RecordField("rows", std::to_string(result.rows))
        + " " + RecordField("failed", std::to_string(result.failed)) + " " + RecordField("backup", orNone(result.backup))
        + " " + RecordField("data-file", orNone(result.dataFile));
}
