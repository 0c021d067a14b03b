#pragma once

#include "datafile/Engine.h"
#include "datafile/EngineError.h"
#include "datafile/TableSchema.h"
#include "foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

// The one engine of an open data file, shared with the recordsets it hands out so that their
// writes know whether they belong to a transaction the data file has begun.
struct Connection {
    std::unique_ptr<Engine> engine; // none while the data file is closed
    bool inTransaction = false;
    bool readOnly = false; // opened for reading only: Update stores nothing
};

// The rows of one SELECT over one table, positioned on the first row. Fields are read and
// assigned by name (any letter case) or read by position; assignments reach the data file
// only at Update, which stores exactly the row that was read or fails without change. Inside
// a transaction of its data file, Update's write is kept or undone with the transaction.
class Recordset {
public:
    static constexpr int StateClosed = 0;
    static constexpr int StateOpen = 1;

    Recordset(std::shared_ptr<Connection> connection, TableSchema schema, std::vector<Row> rows);

    // No current row before the first one / after the last one (both on an empty result).
    bool Bof() const;
    bool Eof() const;
    void MoveLast();
    // To the next row; Eof after the last.
    void MoveNext();

    Value Field(const std::string &name) const;
    Value FieldAt(int position) const;
    int FieldCount() const;
    // The value keeps the kind it is handed over as; the column decides how it is stored.
    void SetField(const std::string &name, const Value &value);

    void AddNew();
    // Stores the current row's assignments or the added row. True when the data file changed:
    // a row was added, or a stored value differs from the one read (a row written with the
    // values it already holds is stored all the same, but is no change). On a file opened for
    // reading only, nothing is stored: the recordset keeps the row, and the answer is whether
    // storing it would change the file.
    bool Update();
    void Close();
    int State() const;

private:
    enum class EditMode { None, Editing, Adding };

    void RequireOpen() const;
    void RequireCurrentRow() const;
    int ColumnIndex(const std::string &name) const;
    Value StoredForm(int column, const Value &value) const;
    void DiscardEdit();
    bool LocatesBy(int column) const;
    bool EditChangesRow() const;
    void UpdateExistingRow();
    void InsertNewRow();
    // The edited or added row becomes the recordset's current one.
    void KeepEditedRow();
    // The value bound as the column's own type.
    Parameter ParameterFor(int column, const Value &value) const;
    Engine &OpenEngine() const;

    std::shared_ptr<Connection> connection_;
    TableSchema schema_;
    std::vector<Row> rows_;
    int position_ = 0;
    bool open_ = true;
    EditMode mode_ = EditMode::None;
    Row edited_;
    std::vector<bool> assigned_;
};
