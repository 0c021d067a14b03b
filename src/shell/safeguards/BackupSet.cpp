#include "shell/safeguards/BackupSet.h"

#include "datafile/DataFile.h"
#include "foundation/FilePath.h"
#include "foundation/RunError.h"
#include "foundation/Text.h"
#include "patchengine/PatchDefinition.h"
#include "patchengine/PatchFootprint.h"
#include "shell/safeguards/PatchHistory.h"

#include <algorithm>
#include <functional>
#include <future>
#include <regex>

namespace {

// More earlier files under the copy's names than any run leaves: past them, no name is looked at.
constexpr std::size_t CopyNamesTried = 100;

const char *NotThisFile = ", so it is not a copy of this data file.";

// Whether every row that differs between the data file and the copy is one where the data
// file holds what the patch writes, with the copy's row of the same key in its place.
bool DiffersOnlyWherePatched(const TableDifference &difference)
{
    if (difference.onlyHere.size() != difference.onlyThere.size())
        return false;
    for (const Row &row : difference.onlyHere) {
        if (!HoldsWhatThePatchWrites(ThisPatch().script, difference.schema, row))
            return false;
    }
    const std::vector<int> &key = difference.schema.keyColumns;
    if (key.empty())
        return true;
    // The copy's differing rows are the same rows (by key) before the patch wrote them.
    for (const Row &before : difference.onlyThere) {
        const bool matched = std::any_of(difference.onlyHere.begin(), difference.onlyHere.end(), [&](const Row &after) {
            return std::all_of(key.begin(), key.end(), [&](int column) {
                return before[static_cast<std::size_t>(column)] == after[static_cast<std::size_t>(column)];
            });
        });
        if (!matched)
            return false;
    }
    return true;
}

} // namespace

BackupSet::BackupSet(const std::string &dataPath)
    : realPath_(NativeSeparators(RealPathOf(AbsolutePath(dataPath)))), identity_(IdentityOf(dataPath))
{
}

std::string BackupSet::IdentityLockName() const
{
    // A file that is not there yet has no identity: its real path stands in for it.
    const std::string identity = identity_ ? identity_->Text() : std::to_string(std::hash<std::string>{}(realPath_));
    return std::string(ThisPatch().fileName) + "-" + identity + ".lock";
}

std::string BackupSet::CopyPath(int number) const
{
    return SiblingWithSuffix(realPath_, BackupSuffix(ThisPatch()) + (number > 1 ? "-" + std::to_string(number) : std::string()));
}

std::vector<std::string> BackupSet::CopyPathsInUse() const
{
    std::vector<std::string> paths;
    for (int number = 1; paths.size() < CopyNamesTried && PathExists(CopyPath(number)); ++number)
        paths.push_back(CopyPath(number));
    return paths;
}

std::string BackupSet::NextCopyPath() const
{
    const std::size_t inUse = CopyPathsInUse().size();
    return inUse < CopyNamesTried ? CopyPath(static_cast<int>(inUse) + 1) : std::string();
}

std::string BackupSet::PatchedCopyPath() const
{
    return SiblingWithSuffix(realPath_, PatchedCopySuffix(ThisPatch()));
}

std::string BackupSet::ObjectionTo(DataFile &data, const std::string &copyPath) const
{
    if (!IsOwnRegularFile(copyPath))
        return "it is not a file of its own (a folder, a link or a device stands there).";
    if (identity_ && IdentityOf(copyPath) == identity_)
        return "it is the data file itself under another name.";
    DataFile copy;
    copy.SetDataPath(copyPath);
    copy.OpenDataFile();
    if (!copy.IsOpen())
        return "it does not open (" + copy.OpenFailure() + ").";
    const auto cannotRead = [](const RunError &error) {
        return "it cannot be read (Error " + std::to_string(error.Number()) + " " + error.Description() + ").";
    };
    // The integrity check reads the copy on a connection of its own, beside the comparison.
    std::future<void> intact = std::async(std::launch::async, [&copy] { copy.CheckIntact(); });
    std::string objection;
    try {
        const std::string patchName = ThisPatch().name;
        const PatchHistory copied = ReadPatchHistory(copy, patchName);
        if (copied.namesPatch)
            objection = "its update history already names " + patchName + ", so it is not from before the patch.";
        // The patch only adds to the history: the copy's must be where the data file's begins.
        else if (!ReadPatchHistory(data, patchName).BeginsWith(copied))
            objection = std::string("its update history is not the start of the data file's") + NotThisFile;
        else
            objection = ObjectionToRows(data, copy);
    } catch (const RunError &error) {
        objection = cannotRead(error);
    }
    // A copy that is not intact is told as such, whatever else is wrong with it.
    try {
        intact.get();
    } catch (const RunError &error) {
        return cannotRead(error);
    }
    return objection;
}

std::string BackupSet::ObjectionToRows(DataFile &data, DataFile &copy) const
{
    const auto tables = data.TableRowCounts();
    const auto copiedTables = copy.TableRowCounts();
    if (tables.size() != copiedTables.size()
        || !std::equal(tables.begin(), tables.end(), copiedTables.begin(),
                       [](const auto &table, const auto &copied) { return EqualsIgnoringCase(table.first, copied.first); }))
        return std::string("its tables are not the data file's") + NotThisFile;
    auto copied = copiedTables.begin();
    for (const auto &[table, count] : tables) {
        const std::int64_t copiedCount = (copied++)->second;
        // The history was compared above.
        if (EqualsIgnoringCase(table, "updates"))
            continue;
        // The patch adds no row outside the history and removes none.
        if (count != copiedCount)
            return "its rows in " + table + " are not the data file's" + NotThisFile;
        const TableDifference difference = data.DifferingRows(copy, table, MostRowsThePatchWritesInATable);
        if (!DiffersOnlyWherePatched(difference))
            return "its rows in " + table + " are not the data file's" + NotThisFile;
    }
    return {};
}

std::string BackupSet::CopyFromBefore(DataFile &data, std::string *firstObjection) const
{
    for (const std::string &path : CopyPathsInUse()) {
        const std::string objection = ObjectionTo(data, path);
        if (objection.empty())
            return path;
        if (firstObjection && firstObjection->empty())
            *firstObjection = objection;
    }
    return {};
}

bool BackupSet::HoldsSameRows(DataFile &data, const std::string &path) const
{
    if (!IsOwnRegularFile(path) || (identity_ && IdentityOf(path) == identity_))
        return false;
    DataFile other;
    other.SetDataPath(path);
    other.OpenDataFile();
    if (!other.IsOpen())
        return false;
    try {
        const auto tables = data.TableRowCounts();
        if (tables != other.TableRowCounts())
            return false;
        for (const auto &[table, count] : tables) {
            const TableDifference difference = data.DifferingRows(other, table, 1);
            if (!difference.onlyHere.empty() || !difference.onlyThere.empty())
                return false;
        }
    } catch (const RunError &) {
        return false;
    }
    return true;
}

bool BackupSet::IsKeptBeside(const std::string &path)
{
    const std::string name = Utf8FromPath(PathFromUtf8(path).filename());
    static const std::regex kept(".*(" + BackupSuffix(ThisPatch()) + "(-[0-9]+)?|" + PatchedCopySuffix(ThisPatch())
                                     + ")(\\.[^.]*)?(\\.partial)?|.*\\.(lock|partial|restoring|restoring\\.partial)"
                                     + "|.*-(journal|wal|shm)",
                                 std::regex::icase);
    return std::regex_match(name, kept);
}
