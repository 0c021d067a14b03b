// The patch 0613 script on real data files: the whole file before and after, what the script
// says it did, the likelihood, progress, stamps and the script's failure paths.
#include "datafile/CompendiumTables.h"
#include "datafile/DataFile.h"
#include "datafile/Recordset.h"
#include "edits/EditSession.h"
#include "foundation/Text.h"
#include "patch0613/PatchContent.h"
#include "patchengine/ApplyPatch.h"
#include "patchengine/Likelihood.h"
#include "patchengine/PatchLog.h"
#include "support/DataFixture.h"
#include "support/EditRecording.h"
#include "support/OtherProgram.h"
#include "support/ValuePrinting.h"

#include <doctest/doctest.h>

#include <cmath>
#include <cstring>
#include <functional>

using CompendiumTables::SelectById;

using namespace Patch0613;

namespace {

using Dump = std::map<std::string, DataFixture::Rows>;

// The place the failure report carries when the script stops while working on the QD panel; the
// failure cases compare the recorded places against it.
const char *const ScriptFailure = "Patch Failed to update ORVA Quanta QD Database";
// The progress values the display receives when the script runs to its end; a run cut short
// records only the front of this list, such as {10} or {10, 25, 32, 38} in the failure cases.
const std::vector<int> FullProgress = {10, 25, 32, 38, 46, 49, 55, 57, 58, 59, 61, 62, 65, 71, 73, 75, 79, 80};

// What the script tells as it goes, in order: "probabilities changed", "stamp QD changed",
// "step 12", "script 3021".
class RecordingLog : public PatchLog {
public:
    // Each callback appends one text, so a test checks the whole sequence with one vector
    // comparison; the wording must match what the tests build, e.g. "probabilities changed".
    void ProbabilitiesStored(bool changed) override { told.push_back("probabilities " + ChangeWord(changed)); }
    void PanelStamped(const StampOutcome &stamp) override
    {
        // stamp.stamp points at the PanelStamp entry, whose panelCode is a C string, so it is
        // wrapped in std::string before it is joined.
        told.push_back("stamp " + std::string(stamp.stamp->panelCode) + " " + ChangeWord(stamp.changed));
    }
    void StepDone(const StepOutcome &step) override
    {
        // The step's line is recorded before the hook runs, so a hook that acts after step 1 finds
        // "step 1" already logged.
        told.push_back("step " + std::to_string(step.step->number));
        if (afterStep)
            afterStep(step);
    }
    // Only the number is kept here; the place and description are checked through the recorded
    // failures instead.
    void ScriptFailed(const RunError &error) override { told.push_back("script " + std::to_string(error.Number())); }

    std::vector<std::string> told;
    // Optional hook called from StepDone during the run, used to change the file between steps; an
    // empty function is skipped.
    std::function<void(const StepOutcome &)> afterStep;

private:
    static std::string ChangeWord(bool changed) { return changed ? "changed" : "unchanged"; }
};

// One run of the script against a data file, with everything it reported and returned.
struct ScriptRun {
    // Every failure the session reports, with place, number and description; Places() gives just
    // the places, and an empty list means none was reported.
    RecordingFailures errors;
    // Collects the progress values in the order the script shows them.
    RecordingDisplay display;
    RecordingLog log;
    PatchReport report;

    // The DataFile and EditSession are locals of this constructor, so only the recorded failures,
    // display, log and report outlive the run.
    explicit ScriptRun(const std::string &path, std::function<void(const StepOutcome &)> afterStep = {})
    {
        DataFile file;
        file.SetDataPath(path);
        file.OpenDataFile();
        // REQUIRE ends the test case at once when the file did not open, so ApplyPatch never runs
        // on it.
        REQUIRE(file.IsOpen());
        EditSession session{&file, errors, display};
        // The hook has to be in place before ApplyPatch, because it acts while the script runs.
        log.afterStep = std::move(afterStep);
        report = ApplyPatch(session, log, Script);
    }

    // The report's counts as the summary line gives them.
    std::vector<int> Counts() const
    {
        // The order matches every expected vector in the tests, e.g. {34, 53, 0, 98} for a full
        // run on the demo file.
        return {report.Renamed(), report.NotesWritten(), report.NotFound(), report.RowsChanged()};
    }
};

// What the data file should hold after the script, worked out on a plain copy of its rows.
class ExpectedFile {
public:
    // The rows are dumped when the object is built, so it must be built before the script runs;
    // columns_ holds each table's names in cell order, which ColumnIndex relies on.
    explicit ExpectedFile(const std::string &path) : rows_(DataFixture::Dump(path))
    {
        for (const auto &table : rows_)
            columns_[table.first] = DataFixture::Columns(path, table.first);
    }

    const Dump &Rows() const { return rows_; }

    // The first row whose column holds the value, as the file returns them; -1 when none.
    int Find(const std::string &table, const std::string &column, const Value &value) const
    {
        // The table name is matched without case, so "qdbase" and "QDBASE" reach the same rows.
        const DataFixture::Rows &tableRows = rows_.at(TableName(table));
        const std::size_t index = ColumnIndex(table, column);
        for (std::size_t row = 0; row < tableRows.size(); ++row) {
            // The first match wins, so a value held by several rows resolves to the lowest row
            // index.
            if (tableRows[row].at(index) == value)
                return static_cast<int>(row);
        }
        return -1;
    }
    Value Get(const std::string &table, int row, const std::string &column) const
    {
        return rows_.at(TableName(table)).at(static_cast<std::size_t>(row)).at(ColumnIndex(table, column));
    }
    // A number goes into a whole-number cell as a whole number, as the column stores it.
    void Set(const std::string &table, int row, const std::string &column, const Value &value)
    {
        // The cast truncates, so 2500.0 becomes 2500 and matches the dump of an integer column,
        // while 2.9 would become 2; text and non-integer cells take the value as given.
        Value &cell = rows_.at(TableName(table)).at(static_cast<std::size_t>(row)).at(ColumnIndex(table, column));
        const bool whole = cell.GetKind() == Value::Kind::Integer && value.IsNumber();
        cell = whole ? Value(static_cast<long long>(value.NumberValue())) : value;
    }
    void SetNote(const std::string &notesTable, const Value &id, const std::string &note)
    {
        // Note rows are found by the taxon's ID, not its name; a taxon without a note row gets no
        // note.
        const int row = Find(notesTable, "ID", id);
        if (row >= 0)
            Set(notesTable, row, "Comment", note);
    }

    // The likelihood is not computed here: the caller passes the already rounded MLF, 0.282907 for
    // the demo file.
    void ApplyProbabilityEdit(double mlf)
    {
        const int row = Find("QDBASE", "ID", 62);
        for (const FieldValue &value : ProbabilityEditValues)
            Set("QDBASE", row, value.column, value.kind == ValueKind::Text ? Value(value.text) : Value(value.number));
        // MLF is written after the listed values, so this is the value the row ends with.
        Set("QDBASE", row, "MLF", mlf);
    }
    void Stamp(const PanelStamp &stamp)
    {
        DateTime date;
        // A stamp text that does not parse stops the test; the stored cell is the ISO text, as the
        // file keeps it.
        REQUIRE(DateTime::Parse(stamp.lastUpdated, date));
        const int row = Find("Panels", "panelcode", stamp.panelCode);
        Set("Panels", row, "lastupdated", date.IsoText());
        Set("Panels", row, "DBVersion", stamp.dbVersion);
    }
    void ApplyStep(const EditStep &step)
    {
        const std::string taxa = step.taxaTable;
        // The taxon is looked up by its old name, so one already renamed is not found and the step
        // changes nothing.
        const int row = Find(taxa, "TAXA", step.name);
        if (row < 0)
            return;
        const Value id = Get(taxa, row, "ID");
        // A null newName means the step only writes a note.
        if (step.newName != nullptr)
            Set(taxa, row, "TAXA", step.newName);
        if (step.form == StepForm::RenameWithDesignation) {
            // The notes table is derived by replacing the last four characters of the taxa table's
            // name, e.g. "TLWBASE" gives "TLWINFO"; designation steps do not use step.notesTable.
            const std::string notes = taxa.substr(0, taxa.size() - 4) + "INFO";
            const int noteRow = Find(notes, "ID", id);
            if (noteRow >= 0) {
                const std::string present = Get(notes, noteRow, "Comment").ToText();
                // The old name goes in front of the comment already there, keeping it, e.g.
                // "Previously designated as B. capillosus. " followed by the old note.
                Set(notes, noteRow, "Comment", "Previously designated as " + std::string(step.name) + ". " + present);
            }
        } else if (step.note != nullptr) {
            // Other steps replace the whole comment in their own notes table.
            SetNote(step.notesTable, id, step.note);
        }
    }

private:
    // Returns the dump's own spelling of the name, so at() on rows_ and columns_ finds the key;
    // FAIL ends the test case, and the return after it only keeps the function complete.
    std::string TableName(const std::string &table) const
    {
        for (const auto &entry : rows_) {
            if (EqualsIgnoringCase(entry.first, table))
                return entry.first;
        }
        FAIL("no table " << table);
        return {};
    }
    std::size_t ColumnIndex(const std::string &table, const std::string &column) const
    {
        const std::vector<std::string> &names = columns_.at(TableName(table));
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (EqualsIgnoringCase(names[i], column))
                return i;
        }
        // FAIL ends the test case here as well; the 0 is never used as an index.
        FAIL("no column " << column);
        return 0;
    }

    Dump rows_;
    // Column names per table, keyed with the same spelling as rows_.
    std::map<std::string, std::vector<std::string>> columns_;
};

// The demo file as the whole script should leave it.
ExpectedFile ExpectedAfterScript(const std::string &path, bool stampsV)
{
    // The edits are applied in this order: probability edit, panel stamps, then steps in table
    // order.
    ExpectedFile expected(path);
    expected.ApplyProbabilityEdit(0.282907);
    for (const PanelStamp &stamp : PanelStamps) {
        // strcmp is nonzero for every panel but V, so the others are always stamped, and V only
        // when stampsV is true.
        if (std::strcmp(stamp.panelCode, "V") != 0 || stampsV)
            expected.Stamp(stamp);
    }
    for (const EditStep &step : EditSteps)
        expected.ApplyStep(step);
    return expected;
}

// The QD row 62 with these test values (NaN: empty) and FREQ, MLF.
std::string QdRow(const std::vector<double> &tests)
{
    // NaN becomes SQL NULL, so the likelihood meets an empty test value; other values go in as
    // numbers, e.g. Repeated(0) gives eighteen 0s.
    std::vector<std::string> values;
    for (double test : tests)
        values.push_back(std::isnan(test) ? "NULL" : NumberText(test));
    // There is no column list, so the text relies on the demo schema's order: ID, TAXA, the tests,
    // FREQ, MLF.
    return "INSERT INTO QDBASE VALUES (62, 'Burk. pseudomallei', " + Join(values, ", ") + ", 100, 0.5);\n";
}

std::vector<double> Repeated(double value)
{
    // Eighteen entries, one for each test the likelihood reads.
    return std::vector<double>(18, value);
}

std::string QueryText(const std::string &path, const std::string &sql)
{
    // One value as text, so the checks compare strings such as "9" for a count.
    return DataFixture::QueryValue(path, sql).ToText();
}

} // namespace

TEST_CASE("The whole script changes exactly what it names and says so")
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    // Built before the run, since ExpectedFile reads the file as it stands.
    const ExpectedFile expected = ExpectedAfterScript(path, true);

    const ScriptRun run(path);
    CHECK(run.errors.Places().empty());
    CHECK(run.display.progress == FullProgress);

    const Dump after = DataFixture::Dump(path);
    // The size check shows that no table was added or dropped; the loop then compares each table
    // cell by cell, and CAPTURE names the table on a mismatch.
    REQUIRE(after.size() == expected.Rows().size());
    for (const auto &table : after) {
        CAPTURE(table.first);
        CHECK(table.second == expected.Rows().at(table.first));
    }

    // The figures the patch is about, read straight from the file.
    CHECK(QueryText(path, "SELECT MLF || '/' || FREQ || '/' || GGT FROM QDBASE WHERE ID = 62")
          == "0.282907/2500/99.99");
    // Nine panels carry the new stamp, V among them, since the demo file holds no C. dubliniensis.
    CHECK(QueryText(path, "SELECT count(*) FROM Panels WHERE lastupdated = '2013-06-18' AND DBVersion = '6.13'")
          == "9");
    CHECK(StartsWith(QueryText(path, "SELECT Comment FROM TLWINFO JOIN TLWBASE USING (ID) "
                                     "WHERE TAXA = 'Pseud. capillosus'"),
                     "Previously designated as B. capillosus. "));
    // One distinct comment across both taxa shows the same note was written to each.
    CHECK(QueryText(path, "SELECT count(DISTINCT Comment) FROM WBINFO JOIN WBBASE USING (ID) "
                          "WHERE TAXA IN ('Agg. aphrophilus', '*H.paraphrophilus')") == "1");

    // Told as it happened: each panel stamped after its group, V after the presence check.
    std::vector<std::string> told = {"probabilities changed", "stamp QD changed"};
    // Steps are listed group by group in EditGroups order, and within a group in EditSteps order;
    // V's stamp is listed whether or not its group has stampAfter.
    for (const EditGroup &group : EditGroups) {
        for (const EditStep &step : EditSteps) {
            if (step.group == group.number)
                told.push_back("step " + std::to_string(step.number));
        }
        if (group.stampAfter || std::strcmp(group.panelCode, "V") == 0)
            told.push_back("stamp " + std::string(group.panelCode) + " changed");
    }
    CHECK(run.log.told == told);

    // The report holds the same: every step kept, every taxon found.
    CHECK(run.report.probabilitiesChanged == true);
    // One stamp outcome for each PanelStamps entry, V included.
    CHECK(run.report.stamps.size() == PanelStamps.size());
    REQUIRE(run.report.steps.size() == EditSteps.size());
    for (std::size_t i = 0; i < EditSteps.size(); ++i) {
        const StepOutcome &step = run.report.steps[i];
        CAPTURE(i + 1);
        // Comparing addresses shows that the report keeps the steps in table order and points into
        // EditSteps itself.
        CHECK(step.step == &EditSteps[i]);
        CHECK(step.Failure() == nullptr);
        CHECK_FALSE(step.undone);
        // Only the last step finds no taxon in the demo file.
        CHECK(step.lookup.taxon.outcome
              == (i + 1 == EditSteps.size() ? TaxonLookup::Outcome::NotFound : TaxonLookup::Outcome::Found));
    }
    CHECK_FALSE(run.report.scriptFailure);
    // Renamed, notes written, not found, rows changed.
    CHECK(run.Counts() == std::vector<int>{34, 53, 0, 98});
}

TEST_CASE("A second run changes nothing more and finds none of the old names")
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    const ScriptRun first(path);
    const Dump once = DataFixture::Dump(path);
    const ScriptRun second(path);
    CHECK(second.errors.Places().empty());
    CHECK(second.display.progress == FullProgress);
    // An equal dump shows that the second run changed no cell.
    CHECK(DataFixture::Dump(path) == once);

    CHECK(second.report.probabilitiesChanged == false);
    for (const StampOutcome &stamp : second.report.stamps)
        CHECK_FALSE(stamp.changed);
    int notesUnchanged = 0;
    for (const StepOutcome &step : second.report.steps)
        notesUnchanged += step.note.note == NoteOutcome::Unchanged ? 1 : 0;
    // Twenty-one steps find their note text already in place.
    CHECK(notesUnchanged == 21);
    // Each of the 34 taxa the first run renamed is now looked up by its old name and not found, so
    // the not-found count equals the first run's renamed count.
    CHECK(second.Counts() == std::vector<int>{0, 0, 34, 0});
}

TEST_CASE("The likelihood multiplies the more likely outcome of the 18 tests")
{
    struct Case {
        const char *name;
        std::vector<double> tests;
        double likelihood; // NaN: the computation fails
        double stored;
    };
    // Seventeen tests at 100 give factor 1 each, and the eighth at 50 gives 1 - 0.5 = 0.5, so the
    // product is 0.5.
    std::vector<double> oneHalf = Repeated(100);
    oneHalf[7] = 50;
    // 50.5 is above 50, so its factor is 0.505; each 0 gives 1 - 0 = 1.
    std::vector<double> justAbove = Repeated(0);
    justAbove[0] = 50.5;
    // The last test is empty, which the likelihood must reject.
    std::vector<double> empty = Repeated(10);
    empty[17] = std::nan("");
    // The "all 50" case is 0.5 to the eighteenth power, 1/262144 = 0.000003814697265625, stored as
    // 0.000004.
    const Case cases[] = {
        {"the patch's values", {11, 62, 99, 89, 98, 0.1, 0.1, 0.1, 2, 0.1, 71, 2, 99.99, 7, 2, 0.1, 97, 99},
         0.2829068322046499, 0.282907},
        {"all 0", Repeated(0), 1.0, 1.0},
        {"all 100", Repeated(100), 1.0, 1.0},
        {"all 50", Repeated(50), 0.000003814697265625, 0.000004},
        {"exactly 50 counts as one half", oneHalf, 0.5, 0.5},
        {"just above 50 counts as positive", justAbove, 0.505, 0.505},
        {"empty test value fails", empty, std::nan(""), std::nan("")},
    };
    const std::string demo = DataFixture::DemoSql();
    // Cuts the QDBASE CREATE TABLE statement out of the demo SQL, from its start up to and
    // including its first semicolon, so each case's file holds just that table and one row.
    const std::size_t schemaStart = demo.find("CREATE TABLE QDBASE");
    const std::string schema = demo.substr(schemaStart, demo.find(';', schemaStart) - schemaStart + 1);
    for (const Case &c : cases) {
        CAPTURE(c.name);
        DataFixture fixture;
        const std::string path = fixture.Create(schema + "\n" + QdRow(c.tests));
        DataFile file;
        file.SetDataPath(path);
        file.OpenDataFile();
        REQUIRE(file.IsOpen());
        auto row = file.OpenQuery(SelectById("QDBASE", 62));
        if (std::isnan(c.likelihood)) {
            // An empty test makes the computation fail with InvalidUseOfNull; continue skips the
            // checks on values.
            CHECK(FailureNumber([&] { ComputeLikelihood(*row, QDProbabilityEdit); }) == ErrNo::InvalidUseOfNull);
            continue;
        }
        const double computed = ComputeLikelihood(*row, QDProbabilityEdit);
        // A relative tolerance of 1e-12 allows for rounding in the product of eighteen double
        // factors.
        CHECK(computed == doctest::Approx(c.likelihood).epsilon(1e-12));
        CHECK(RoundToSixDecimals(computed) == c.stored);
        // FREQ and MLF lie outside the product; values assigned and not yet stored count.
        row->SetField("FREQ", 2500);
        row->SetField("MLF", 0.9);
        CHECK(ComputeLikelihood(*row, QDProbabilityEdit) == computed);
        // ADH, the first test, assigned 100 makes its factor 1.
        row->SetField("ADH", 100);
        const double adh = c.tests[0];
        // The same factor rule as the cases: above 50 counts value/100, otherwise 1 - value/100;
        // e.g. ADH 11 in the patch's values gives 0.89, so the new product is 0.2829068322046499 /
        // 0.89.
        const double adhFactor = adh > 50 ? adh / 100 : 1 - adh / 100;
        CHECK(ComputeLikelihood(*row, QDProbabilityEdit) == doctest::Approx(c.likelihood / adhFactor).epsilon(1e-12));
    }
}

TEST_CASE("The stored likelihood is rounded to six decimals from the exact value, a half going up")
{
    struct Case {
        double value;
        double stored;
    };
    const Case cases[] = {
        {0.2829068322046499, 0.282907},
        {0.0078125, 0.007813},        // exactly half way: up, not to the even 0.007812
        {0.0234375, 0.023438},
        {0.00000025, 0.0},            // just below half of the last decimal as a double
        {0.9999997, 1.0},             // carried into the whole part
        {0.000003814697265625, 0.000004},
        {1.0, 1.0},
    };
    for (const Case &c : cases) {
        CAPTURE(c.value);
        // Exact equality: the six-decimal result must be the same double as the listed value.
        CHECK(RoundToSixDecimals(c.value) == c.stored);
    }
}

TEST_CASE("The script's own failure ends it with one report; what it stored before stays")
{
    struct Case {
        const char *change;                // SQL applied to the demo file first
        std::vector<int> progress;
        std::vector<std::string> stamped;  // panels holding the new stamp afterwards
        std::vector<int> counts;           // renamed, notes written, not found, rows changed
        std::string place;                 // the failure's place: the panel being worked on
    };
    // Without row 62 the probability edit fails before anything is stored; without the GKM panel
    // row the script gets through QD and TLW, storing 13 steps, and stops when it reaches GKM.
    const Case cases[] = {
        {"DELETE FROM QDBASE WHERE ID = 62;", {10}, {}, {0, 0, 0, 0}, ScriptFailure},
        {"DELETE FROM Panels WHERE panelcode = 'GKM';", {10, 25, 32, 38}, {"QD", "TLW"}, {13, 12, 0, 28},
         "Patch Failed to update ORVA Quanta GKM Database"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.change);
        DataFixture fixture;
        const std::string path = fixture.CreateDemo();
        DataFixture::Execute(path, c.change);
        const Dump before = DataFixture::Dump(path);

        const ScriptRun run(path);
        // Exactly one failure is reported, and its place names the panel being worked on.
        CHECK(run.errors.Places() == std::vector<std::string>{c.place});
        REQUIRE(run.report.scriptFailure);
        CHECK(run.report.scriptFailure->Number() == ErrNo::NoCurrentRecord);
        // The failure is the last thing the log is told.
        CHECK(run.log.told.back() == "script " + std::to_string(ErrNo::NoCurrentRecord));
        CHECK(run.display.progress == c.progress);
        CHECK(run.Counts() == c.counts);

        // Up to the failure everything the script did stays; nothing after it happens.
        std::vector<std::string> stampedNow;
        // The stamped panels are read back by their new DBVersion, in the order the query returns
        // them.
        for (const auto &row : DataFixture::Query(path, "SELECT panelcode FROM Panels WHERE DBVersion = '6.13'"))
            stampedNow.push_back(row.front().AsText());
        CHECK(stampedNow == c.stamped);
        // With nothing stamped, the failure came before the probability edit was stored, so the
        // whole file equals its state before the run.
        if (c.stamped.empty()) {
            CHECK_FALSE(run.report.probabilitiesChanged);
            CHECK(DataFixture::Dump(path) == before);
            continue;
        }
        CHECK(run.report.steps.size() == 13);
        // Edits for panels after the failure are not made; Ps. magnus in ZHBASE keeps its old
        // name.
        CHECK(QueryText(path, "SELECT count(*) FROM GKMBASE WHERE TAXA = 'Egg. lenta'") == "1");
        CHECK(QueryText(path, "SELECT count(*) FROM ZHBASE WHERE TAXA = 'Ps. magnus'") == "1");
    }
}

TEST_CASE("Taxa missing and taxa without a note row count as not found")
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    // Step 1 (a designation) and step 41 (a note) find no note row; step 3 finds no taxon.
    DataFixture::Execute(path, "DELETE FROM TLWINFO WHERE ID = (SELECT ID FROM TLWBASE WHERE TAXA = 'B. capillosus');"
                               "DELETE FROM QDINFO WHERE ID = (SELECT ID FROM QDBASE WHERE TAXA = 'Act. ureae');"
                               "DELETE FROM TLWBASE WHERE TAXA = 'B. forsythus';");
    const ScriptRun run(path);
    CHECK(run.errors.Places().empty());
    // Index 0 is step 1, index 2 is step 3, and index 40 is step 41; the designation's missing
    // note row shows in its lookup outcome, the plain note's in its note outcome.
    CHECK(run.report.steps.at(0).lookup.note == NoteOutcome::NoNoteRow);
    CHECK(run.report.steps.at(2).lookup.taxon == TaxonLookup::NotFound());
    CHECK(run.report.steps.at(40).note.note == NoteOutcome::NoNoteRow);
    // Compared with a full run: step 3 loses its rename and note, and steps 1 and 41 lose their
    // notes, giving {33, 50, 3, 94}, with 98 - 4 = 94 rows changed.
    CHECK(run.Counts() == std::vector<int>{33, 50, 3, 94});
}

TEST_CASE("A failed rename undoes its step and the script goes on")
{
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    // An ID the program cannot hold makes this one rename fail.
    DataFixture::Execute(path, "UPDATE ZHBASE SET ID = 40000 WHERE TAXA = 'Ps. magnus';");

    const ScriptRun run(path);
    REQUIRE(run.errors.reported.size() == 1);
    // The place names both the old and the new name of the failed rename.
    CHECK(run.errors.reported.front().place == "Error changing taxon Ps. magnus to Fin. magna");
    CHECK(run.errors.reported.front().number == ErrNo::Overflow);
    CHECK(run.errors.reported.front().description == "Overflow");
    // Full progress and nine stamped panels show that the script went on past the failed step.
    CHECK(run.display.progress == FullProgress);
    CHECK(QueryText(path, "SELECT count(*) FROM Panels WHERE DBVersion = '6.13'") == "9");
    // The failed rename is undone, so the taxon keeps both its name and the ID that caused the
    // failure.
    CHECK(QueryText(path, "SELECT TAXA FROM ZHBASE WHERE ID = 40000") == "Ps. magnus");
    CHECK(QueryText(path, "SELECT count(*) FROM ZHBASE WHERE TAXA = 'Ana. tetradius'") == "1");
    CHECK(QueryText(path, "SELECT count(*) FROM QDINFO WHERE Comment LIKE 'Isolated from soil and water%'") == "1");

    REQUIRE(run.report.steps.size() == EditSteps.size());
    // Index 16 is step 17.
    const StepOutcome &failed = run.report.steps.at(16);
    CHECK(failed.step->number == 17);
    CHECK(failed.undone);
    REQUIRE(failed.Failure() != nullptr);
    CHECK(failed.Failure()->Number() == ErrNo::Overflow);
    // The note is never attempted, because the rename failed first.
    CHECK(failed.note.note == NoteOutcome::Untouched);
    CHECK(failed.RowsChanged() == 0);
    CHECK_FALSE(run.report.scriptFailure);
    // One rename, one note and two rows fewer than a full run: {34, 53, 0, 98} becomes {33, 52, 0,
    // 96}.
    CHECK(run.Counts() == std::vector<int>{33, 52, 0, 96});
}

TEST_CASE("A step whose note fails after its rename is stored not at all")
{
    // Step 2 renames B. distasonis (ID 5), then cannot write its note: the new name goes too.
    DataFixture fixture;
    const std::string path = fixture.CreateDemo();
    // The trigger aborts any update of the TLWINFO row with ID 5, so the engine refuses step 2's
    // note write.
    DataFixture::Execute(path, "CREATE TRIGGER KeepNote BEFORE UPDATE ON TLWINFO WHEN OLD.ID = 5 "
                               "BEGIN SELECT RAISE(ABORT, 'This note is kept.'); END;");
    const std::string noteQuery = "SELECT Comment FROM TLWINFO WHERE ID = 5";
    // The note is read before the run so that its survival can be checked afterwards.
    const std::string note = QueryText(path, noteQuery);

    const ScriptRun run(path);
    REQUIRE(run.errors.reported.size() == 1);
    CHECK(run.errors.reported.front().place == "Error changing taxon note to " + std::string(EditSteps[1].note));
    CHECK(run.errors.reported.front().number == ErrNo::EngineFailure);
    const StepOutcome &step = run.report.steps.at(1);
    CHECK(step.lookup.taxon == TaxonLookup::Found(5));
    // The rename had already changed one row before the note failed; undoing the step brings
    // RowsChanged back to 0.
    CHECK(step.lookup.rowsChanged == 1);
    CHECK(step.note.taxon == TaxonLookup::Failed());
    CHECK(step.undone);
    CHECK(step.RowsChanged() == 0);
    // The same counts as a failed rename: the step loses both its rename and its note.
    CHECK(run.Counts() == std::vector<int>{33, 52, 0, 96});
    CHECK(QueryText(path, "SELECT TAXA FROM TLWBASE WHERE ID = 5") == "B. distasonis");
    CHECK(QueryText(path, noteQuery) == note);
}

TEST_CASE("V is stamped only when the presence check finds no C. dubliniensis")
{
    struct Case {
        const char *change;
        bool stamped;
        std::vector<std::string> places;
    };
    // With no C. dubliniensis, V is stamped; when it is present with an ID, V is not stamped and
    // nothing is reported; when its ID is NULL in a rebuilt table, the lookup fails, is reported,
    // and V is also left unstamped.
    const Case cases[] = {
        {"", true, {}},
        {"INSERT INTO VBASE (ID, TAXA) VALUES (901, 'C. dubliniensis');", false, {}},
        {"DROP TABLE VBASE;\nCREATE TABLE VBASE (ID INTEGER, TAXA TEXT);\n"
         "INSERT INTO VBASE VALUES (NULL, 'C. dubliniensis');",
         false, {"Error finding taxon C. dubliniensis"}},
    };
    for (const Case &c : cases) {
        CAPTURE(c.change);
        DataFixture fixture;
        const std::string path = fixture.CreateDemo();
        DataFixture::Execute(path, c.change);

        const ScriptRun run(path);
        CHECK(run.errors.Places() == c.places);
        // Full progress in every case: the presence check never ends the script.
        CHECK(run.display.progress == FullProgress);
        // The text is V's stamp from the script, so it is equal exactly when V was stamped.
        CHECK((QueryText(path, "SELECT lastupdated || ' ' || DBVersion FROM Panels WHERE panelcode = 'V'")
               == "2009-10-22 2.09")
              == c.stamped);
        // V's stamp is the last thing logged only when it happens.
        CHECK((run.log.told.back() == "stamp V changed") == c.stamped);
    }
}

TEST_CASE("Data quirks the script meets")
{
    struct Case {
        const char *name;
        const char *change; // SQL applied to the demo file first
        const char *query;  // what the file holds afterwards, as one text
        const char *holds;
        std::vector<std::string> places;
        std::string description;
    };
    // Both GKM tables move the same IDs, so taxa and notes still pair by ID.
    const Case cases[] = {
        // Negative IDs are taxa like any other: renamed, designated and given their notes.
        {"negative IDs",
         "UPDATE GKMBASE SET ID = -1 WHERE ID = 21;\nUPDATE GKMINFO SET ID = -1 WHERE ID = 21;\n"
         "UPDATE GKMBASE SET ID = -2 WHERE ID = 1;\nUPDATE GKMINFO SET ID = -2 WHERE ID = 1;",
         "SELECT (SELECT TAXA FROM GKMBASE WHERE ID = -1) || '|' || (SELECT Comment FROM GKMINFO WHERE ID = -1)"
         " || '|' || (SELECT substr(Comment, 1, 32) FROM GKMINFO WHERE ID = -2)",
         "Atop. minutum|Previously designated as L. minutis. May be isolated from abscesses and wounds."
         "|Normal inhabitant of the oral ca",
         {}, ""},
        {"C. dubliniensis with ID -1 keeps V unstamped", "INSERT INTO VBASE (ID, TAXA) VALUES (-1, 'C. dubliniensis');",
         "SELECT lastupdated || ' ' || DBVersion FROM Panels WHERE panelcode = 'V'", "2009-03-02 2.03", {}, ""},
        // Another column order, and a column the likelihood must not read.
        {"QDBASE columns in another order",
         "ALTER TABLE QDBASE RENAME TO QDOLD;\n"
         "CREATE TABLE QDBASE (ID INTEGER NOT NULL PRIMARY KEY, MLF DOUBLE, Remark TEXT, OXI DOUBLE, NO3 DOUBLE,"
         " IND DOUBLE, BANA DOUBLE, TRY DOUBLE, GGT DOUBLE, PYR DOUBLE, PRO DOUBLE, GLU DOUBLE, URE DOUBLE,"
         " ONPG DOUBLE, \"áGLU\" DOUBLE, \"àGLU\" DOUBLE, NAG DOUBLE, PHS DOUBLE, EST DOUBLE, TRD DOUBLE,"
         " ADH DOUBLE, FREQ SMALLINT, TAXA TEXT);\n"
         "INSERT INTO QDBASE SELECT ID, MLF, NULL, OXI, NO3, IND, BANA, TRY, GGT, PYR, PRO, GLU, URE, ONPG,"
         " \"áGLU\", \"àGLU\", NAG, PHS, EST, TRD, ADH, FREQ, TAXA FROM QDOLD;\n"
         "DROP TABLE QDOLD;",
         "SELECT MLF FROM QDBASE WHERE ID = 62", "0.282907", {}, ""},
        {"a test column missing", "ALTER TABLE QDBASE DROP COLUMN URE;",
         "SELECT TAXA || ' ' || FREQ || ' ' || MLF FROM QDBASE WHERE ID = 62", "Burk. pseudomallei 1500 0.191065",
         {ScriptFailure},
         "Item cannot be found in the collection corresponding to the requested name or ordinal: "
         "column \"URE\" of table QDBASE."},
    };
    for (const Case &c : cases) {
        CAPTURE(c.name);
        DataFixture fixture;
        const std::string path = fixture.CreateDemo();
        DataFixture::Execute(path, c.change);

        const ScriptRun run(path);
        CHECK(run.errors.Places() == c.places);
        // Only the missing-column case reports a failure, with ItemNotFound and a description
        // naming the column and table.
        if (!c.places.empty()) {
            CHECK(run.errors.reported.front().number == ErrNo::ItemNotFound);
            CHECK(run.errors.reported.front().description == c.description);
        }
        // Each case is judged by reading back one text from the file after the run.
        CHECK(QueryText(path, c.query) == c.holds);
    }
}

TEST_CASE("A file another program takes mid-run ends the script at the next step, which stores nothing")
{
    // The lock is taken once step 1 is stored: the write lock and every read keep step 2 from
    // beginning, a read keeps it from being stored.
    for (const OtherProgram::Lock lock : {OtherProgram::Lock::Exclusive, OtherProgram::Lock::Reading}) {
        // The enum is cast to int so that CAPTURE can print it.
        CAPTURE(static_cast<int>(lock));
        DataFixture fixture;
        const std::string path = fixture.CreateDemo();
        // other is declared outside the hook so that the lock it holds lasts past the step that
        // created it, until the run ends.
        std::unique_ptr<OtherProgram> other;
        const ScriptRun run(path, [&](const StepOutcome &step) {
            if (step.step->number == 1)
                other = std::make_unique<OtherProgram>(path, lock);
        });
        // Releasing the other program's lock before the checks lets the queries below read the
        // file.
        other.reset();

        REQUIRE(run.errors.reported.size() == 1);
        // Step 2 is the TLW panel's.
        CHECK(run.errors.reported.front().place == "Patch Failed to update ORVA Quanta TLW Database");
        CHECK(run.errors.reported.front().number == ErrNo::Locked);
        REQUIRE(run.report.scriptFailure);
        CHECK(run.report.scriptFailure->Number() == ErrNo::Locked);
        // Only step 1 appears in the report; step 2 stored nothing.
        CHECK(run.report.steps.size() == 1);
        CHECK(run.log.told == std::vector<std::string>{"probabilities changed", "stamp QD changed", "step 1",
                                                       "script " + std::to_string(ErrNo::Locked)});
        // Progress stops at its second value.
        CHECK(run.display.progress == std::vector<int>{10, 25});
        // Step 1's rename of B. capillosus is stored, while B. distasonis, which step 2 renames,
        // keeps its name.
        CHECK(QueryText(path, "SELECT group_concat(TAXA, '|') FROM TLWBASE WHERE TAXA LIKE '%capillosus' "
                              "OR TAXA LIKE '%distasonis'")
              == "Pseud. capillosus|B. distasonis");
    }
}
