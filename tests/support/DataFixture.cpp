/*
 * Shared SQL-file helpers that work the same whichever backend supplies Execute and Query. Create
 * empties the target and runs a script into it, CreateDemo feeds it the demo SQL, and every read
 * helper is built from Query, so a failing statement ends the test program there.
 */
#include "support/DataFixture.h"

#include "support/FixtureFailure.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string DataFixture::Create(const std::string &sql, const std::string &fileName)
{
    const std::string path = folder_.FilePath(fileName);
    // Starting from no file means the script runs on an empty database; a table left from an
    // earlier test would make its CREATE TABLE fail, or its rows would pile up.
    std::remove(path.c_str());
    Execute(path, sql);
    return path;
}

std::string DataFixture::CreateDemo(const std::string &fileName)
{
    return Create(DemoSql(), fileName);
}

std::string DataFixture::DemoSql()
{
    // ORVA_FIXTURE_DIR is a string literal joined to the file name at compile time; binary mode
    // hands the SQL bytes over unchanged.
    std::ifstream file(ORVA_FIXTURE_DIR "/orvadata.sql", std::ios::binary);
    if (!file)
        FixtureFailure("demo fixture missing", ORVA_FIXTURE_DIR);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Value DataFixture::QueryValue(const std::string &path, const std::string &sql)
{
    const Rows rows = Query(path, sql);
    // A query with no rows, or rows with no columns, gives a Null Value.
    return rows.empty() || rows.front().empty() ? Value() : rows.front().front();
}

std::map<std::string, DataFixture::Rows> DataFixture::Dump(const std::string &path)
{
    std::map<std::string, Rows> tables;
    // Internal tables such as sqlite_sequence are left out, so two dumps differ only by the
    // program's own tables.
    const Rows names = Query(path, "SELECT name FROM sqlite_master WHERE type='table' "
                                   "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    for (const auto &name : names)
        tables[name.front().AsText()] = Query(path, "SELECT * FROM \"" + name.front().AsText() + "\" ORDER BY rowid");
    return tables;
}

int DataFixture::PatchHistoryRows(const std::string &path)
{
    // count(*) always returns exactly one row, and only rows whose Reason is exactly this text are
    // counted.
    return static_cast<int>(QueryValue(path, "SELECT count(*) FROM updates WHERE Reason = 'Patch 0613'").AsInteger());
}

std::vector<std::string> DataFixture::Columns(const std::string &path, const std::string &table)
{
    std::vector<std::string> names;
    // Each table_info row describes one column in declared order, and its second field (index 1)
    // holds the name.
    for (const auto &column : Query(path, "PRAGMA table_info(\"" + table + "\")"))
        names.push_back(column.at(1).AsText());
    return names;
}
