#include "shell/log/ResultRecord.h"

#include "foundation/Text.h"
#include "shell/log/ExitStatus.h"
#include "shell/log/RecordValue.h"

#include <algorithm>

namespace {

// The fields after the data file, each where it applies.
std::string FurtherFields(const RunResult &result)
{
    std::string fields;
    if (const auto &differing = result.differing) {
        fields += " " + RecordField("differing", std::to_string(differing->size()));
        if (!differing->empty()) {
            const std::vector<std::string> first(differing->begin(),
                                                 differing->begin() + std::min(differing->size(), DifferingNamed));
            fields += " " + RecordField("first", Join(first, "; "));
        }
    }
    if (!result.reason.empty())
        fields += " " + RecordField("reason", result.reason);
    if (!result.logFailed.empty())
        fields += " " + RecordField("log-failed", result.logFailed);
    return fields;
}

} // namespace

std::string ResultRecord(const RunResult &result)
{
    const auto orNone = [](const std::string &path) { return path.empty() ? std::string("none") : path; };
    return "result " + RecordField("outcome", OutcomeWord(result.outcome)) + " "
        + RecordField("exit", std::to_string(result.exitStatus)) + " " + RecordField("rows", std::to_string(result.rows))
        + " " + RecordField("failed", std::to_string(result.failed)) + " " + RecordField("backup", orNone(result.backup))
        + " " + RecordField("data-file", orNone(result.dataFile)) + FurtherFields(result);
}

RunResult WithLogFailure(RunResult result, const std::string &why)
{
    if (why.empty())
        return result;
    result.logFailed = why;
    // A run that failed keeps its own status, which says what to do (75: try again later); one
    // that succeeded says that its record may be missing from the log.
    if (result.exitStatus == 0)
        result.exitStatus = ExitStatus::LogFailed;
    return result;
}
