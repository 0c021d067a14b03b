#pragma once

#include "foundation/RunError.h"
#include "foundation/Value.h"
#include "support/TempFolder.h"

#include <map>
#include <string>
#include <vector>

// Builds real SQLite data files for tests from SQL text (the demo fixture or a few lines of
// a test's own), and reads them back directly through SQLite, bypassing the program's data
// layer. Any failure here ends the test program: the fixture itself is wrong.
class DataFixture {
public:
    using Rows = std::vector<std::vector<Value>>;

    // A data file (by default "ORVAData.mdb") in this fixture's temporary folder, made from
    // the given SQL.
    std::string Create(const std::string &sql, const std::string &fileName = "ORVAData.mdb");
    // The same, from the demo fixture shipped with the tests.
    std::string CreateDemo(const std::string &fileName = "ORVAData.mdb");

    const std::string &Folder() const { return folder_.Path(); }

    static std::string DemoSql();
    static void Execute(const std::string &path, const std::string &sql);
    // Every row of a query, each as its column values (Integer, Real, Text or Null).
    static Rows Query(const std::string &path, const std::string &sql);
    static Value QueryValue(const std::string &path, const std::string &sql);
    // Every table, every row, in rowid order; for comparing a file before and after.
    static std::map<std::string, Rows> Dump(const std::string &path);
    // How many rows of the update history name this patch.
    static int PatchHistoryRows(const std::string &path);
    // A table's column names in the table's own order.
    static std::vector<std::string> Columns(const std::string &path, const std::string &table);

private:
    TempFolder folder_;
};

// The number of the RunError the action throws; 0 when it throws none.
template <typename Action>
int FailureNumber(Action action)
{
    try {
        action();
    } catch (const RunError &error) {
        return error.Number();
    }
    return 0;
}
