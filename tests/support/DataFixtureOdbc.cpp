// The fixture's reads and writes through the ODBC driver manager, where the tests run as a
// Windows program.
#include "support/DataFixture.h"

#include "foundation/FilePath.h"
#include "support/FixtureConnection.h"
#include "support/FixtureFailure.h"

#include <fstream>

namespace {

constexpr int WaitMilliseconds = 5000;

} // namespace

void DataFixture::Execute(const std::string &path, const std::string &sql)
{
    // A missing file is made empty, which SQLite reads as a database without tables.
    std::ofstream(PathFromUtf8(path), std::ios::binary | std::ios::app);
    FixtureConnection db(path, WaitMilliseconds);
    if (!db.Execute(sql))
        FixtureFailure("statement failed: " + db.Failure(), sql);
}

DataFixture::Rows DataFixture::Query(const std::string &path, const std::string &sql)
{
    FixtureConnection db(path, WaitMilliseconds);
    Rows rows = db.Query(sql);
    if (!db.IsOpen())
        FixtureFailure("query failed: " + db.Failure(), sql);
    return rows;
}
