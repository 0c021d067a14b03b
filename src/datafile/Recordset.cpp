#include "datafile/Recordset.h"

#include "datafile/ObjectClosed.h"
#include "foundation/RunError.h"
#include "foundation/Text.h"

namespace {

RunError NoCurrentRecord()
{
    return RunError(ErrNo::NoCurrentRecord, "Either BOF or EOF is True, or the current record has been "
                                            "deleted. Requested operation requires a current record.");
}

// Names the item, so that a reader knows which column the data file lacks.
RunError ItemNotFound(const std::string &item, const std::string &table)
{
    return RunError(ErrNo::ItemNotFound, "Item cannot be found in the collection corresponding to the "
                                         "requested name or ordinal: " + item + " of table " + table + ".");
}

RunError ConversionFailure()
{
    return RunError(ErrNo::DataTypeConversion, "Data type conversion error.");
}

// The program hands dates over as month/day/year text or as dates.
DateTime DateFrom(const Value &value)
{
    if (value.GetKind() == Value::Kind::Date)
        return value.AsDate();
    DateTime date;
    if (!DateTime::Parse(value.ToText(), date))
        throw ConversionFailure();
    return date;
}

Value StoredNumber(const Value &value)
{
    if (value.GetKind() != Value::Kind::Text)
        return value;
    double number = 0;
    if (!ParseNumber(value.AsText(), number))
        throw ConversionFailure();
    return Value(number);
}

// Values as read and as assigned come in the engine's kinds and the program's: numbers are
// compared as numbers, dates as moments (a day is its midnight), anything else as text.
bool SameValue(const Value &stored, const Value &assigned)
{
    if (stored.IsNull() || assigned.IsNull())
        return stored.IsNull() && assigned.IsNull();
    if (stored.IsNumber() && assigned.IsNumber()) {
        // A single-precision column holds the assigned double only to its own precision.
        if (stored.GetKind() == Value::Kind::Single || assigned.GetKind() == Value::Kind::Single)
            return static_cast<float>(stored.NumberValue()) == static_cast<float>(assigned.NumberValue());
        return stored.NumberValue() == assigned.NumberValue();
    }
    if (stored.GetKind() == assigned.GetKind())
        return stored == assigned;
    return stored.ToText() == assigned.ToText();
}

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, TableSchema schema, std::vector<Row> rows)
    : connection_(std::move(connection)), schema_(std::move(schema)), rows_(std::move(rows))
{
}

bool Recordset::Bof() const
{
    RequireOpen();
    return mode_ != EditMode::Adding && (rows_.empty() || position_ < 0);
}

bool Recordset::Eof() const
{
    RequireOpen();
    return mode_ != EditMode::Adding && (rows_.empty() || position_ >= static_cast<int>(rows_.size()));
}

void Recordset::MoveNext()
{
    RequireOpen();
    if (Eof())
        throw NoCurrentRecord();
    DiscardEdit();
    ++position_;
}

void Recordset::MoveLast()
{
    RequireOpen();
    if (rows_.empty())
        throw NoCurrentRecord();
    DiscardEdit();
    position_ = static_cast<int>(rows_.size()) - 1;
}

Value Recordset::Field(const std::string &name) const
{
    return FieldAt(ColumnIndex(name));
}

Value Recordset::FieldAt(int position) const
{
    RequireCurrentRow();
    if (position < 0 || position >= FieldCount())
        throw ItemNotFound("field " + std::to_string(position), schema_.name);
    if (mode_ != EditMode::None)
        return edited_[position];
    return rows_[position_][position];
}

int Recordset::FieldCount() const
{
    RequireOpen();
    return static_cast<int>(schema_.columns.size());
}

void Recordset::SetField(const std::string &name, const Value &value)
{
    const int column = ColumnIndex(name);
    RequireCurrentRow();
    const Value stored = StoredForm(column, value);
    if (mode_ == EditMode::None) {
        mode_ = EditMode::Editing;
        edited_ = rows_[position_];
        assigned_.assign(schema_.columns.size(), false);
    }
    edited_[column] = stored;
    assigned_[column] = true;
}

void Recordset::AddNew()
{
    RequireOpen();
    DiscardEdit();
    mode_ = EditMode::Adding;
    edited_.assign(schema_.columns.size(), Value());
    assigned_.assign(schema_.columns.size(), false);
}

bool Recordset::Update()
{
    RequireOpen();
    if (mode_ == EditMode::None) {
        RequireCurrentRow();
        return false;
    }
    const bool changes = mode_ == EditMode::Adding || EditChangesRow();
    if (connection_->readOnly)
        KeepEditedRow();
    else if (mode_ == EditMode::Adding)
        InsertNewRow();
    else
        UpdateExistingRow();
    DiscardEdit();
    return changes;
}

void Recordset::Close()
{
    RequireOpen();
    DiscardEdit();
    open_ = false;
}

int Recordset::State() const
{
    return open_ ? StateOpen : StateClosed;
}

void Recordset::RequireOpen() const
{
    if (!open_)
        throw ObjectClosed();
}

void Recordset::RequireCurrentRow() const
{
    if (Bof() || Eof())
        throw NoCurrentRecord();
}

int Recordset::ColumnIndex(const std::string &name) const
{
    RequireOpen();
    const int index = schema_.IndexOf(name);
    if (index < 0)
        throw ItemNotFound("column \"" + name + "\"", schema_.name);
    return index;
}

Value Recordset::StoredForm(int column, const Value &value) const
{
    if (value.IsNull())
        return Value();
    switch (schema_.kinds[column]) {
    case ColumnKind::Date:
        // An engine without a date type keeps dates as ISO text, the form its date functions read.
        return schema_.datesAsText ? Value(DateFrom(value).IsoText()) : Value(DateFrom(value));
    case ColumnKind::Numeric:
        return StoredNumber(value);
    case ColumnKind::Other:
    case ColumnKind::LongText:
        break;
    }
    return value;
}

void Recordset::DiscardEdit()
{
    mode_ = EditMode::None;
    edited_.clear();
    assigned_.clear();
}

// With a key, the key and the original values of the assigned columns find the row, as ADO
// does by default: someone else's change to another column is kept, and values an engine
// compares poorly (single-precision numbers) are compared only where assigned. Long texts
// outside the key take no part there: Jet compares a Memo only partly. Nor, where a key finds
// the row, does a text that is not UTF-8, which an engine cannot compare exactly (SQLite keeps
// it as bytes unequal to any text; ODBC's wide texts cannot carry it). Without a key, every
// column must still hold the value it was read with, long texts included, so that rows which
// differ only there are still told apart.
bool Recordset::LocatesBy(int column) const
{
    if (schema_.IsKeyColumn(column) || schema_.keyColumns.empty())
        return true;
    if (schema_.kinds[column] == ColumnKind::LongText)
        return false;
    const Value &original = rows_[position_][column];
    if (original.GetKind() == Value::Kind::Text && !IsValidUtf8(original.AsText()))
        return false;
    return schema_.everyColumnFinds || assigned_[column];
}

// A row written with the values it already holds is stored all the same, but is no change.
bool Recordset::EditChangesRow() const
{
    const Row &original = rows_[position_];
    for (std::size_t column = 0; column < assigned_.size(); ++column) {
        if (assigned_[column] && !SameValue(original[column], edited_[column]))
            return true;
    }
    return false;
}

void Recordset::UpdateExistingRow()
{
    Engine &engine = OpenEngine();
    // The row is found again by the values it had when read (see LocatesBy), so a row that
    // someone else changed or removed meanwhile, or that has a twin, is not written.
    const Row &original = rows_[position_];
    std::vector<std::string> assignments;
    std::vector<Parameter> values;
    for (std::size_t column = 0; column < assigned_.size(); ++column) {
        if (assigned_[column]) {
            assignments.push_back(engine.QuoteIdentifier(schema_.columns[column]) + " = ?");
            values.push_back(ParameterFor(static_cast<int>(column), edited_[column]));
        }
    }
    std::vector<std::string> conditions;
    for (std::size_t column = 0; column < original.size(); ++column) {
        if (!LocatesBy(static_cast<int>(column)))
            continue;
        if (original[column].IsNull()) {
            conditions.push_back(engine.QuoteIdentifier(schema_.columns[column]) + " IS NULL");
        } else {
            conditions.push_back(engine.QuoteIdentifier(schema_.columns[column]) + " = ?");
            values.push_back(ParameterFor(static_cast<int>(column), original[column]));
        }
    }
    std::string sql = "UPDATE " + engine.QuoteIdentifier(schema_.name) + " SET " + Join(assignments, ", ");
    // A table of nothing but long texts has no column to find a row by: only a lone row is found.
    if (!conditions.empty())
        sql += " WHERE " + Join(conditions, " AND ");

    // A write of more or fewer rows than one is undone: by its own transaction, or inside the
    // data file's by whoever ends that one.
    const bool ownTransaction = !connection_->inTransaction;
    if (ownTransaction)
        engine.Begin();
    try {
        if (engine.Execute(sql, values) != 1)
            throw RunError(ErrNo::RowNotLocated, "Row cannot be located for updating. Some values may have "
                                                 "been changed since it was last read.");
        if (ownTransaction)
            engine.Commit();
    } catch (...) {
        if (ownTransaction)
            engine.Rollback();
        throw;
    }
    KeepEditedRow();
}

void Recordset::InsertNewRow()
{
    Engine &engine = OpenEngine();
    std::vector<std::string> columns;
    std::vector<std::string> marks;
    std::vector<Parameter> values;
    for (std::size_t column = 0; column < assigned_.size(); ++column) {
        if (assigned_[column]) {
            columns.push_back(engine.QuoteIdentifier(schema_.columns[column]));
            marks.push_back("?");
            values.push_back(ParameterFor(static_cast<int>(column), edited_[column]));
        }
    }
    const std::string table = engine.QuoteIdentifier(schema_.name);
    const std::string sql = columns.empty()
        ? "INSERT INTO " + table + " DEFAULT VALUES"
        : "INSERT INTO " + table + " (" + Join(columns, ", ") + ") VALUES (" + Join(marks, ", ") + ")";
    engine.Execute(sql, values);
    KeepEditedRow();
}

void Recordset::KeepEditedRow()
{
    if (mode_ == EditMode::Adding) {
        rows_.push_back(edited_);
        position_ = static_cast<int>(rows_.size()) - 1;
    } else {
        rows_[position_] = edited_;
    }
}

Parameter Recordset::ParameterFor(int column, const Value &value) const
{
    return {value, schema_.TypeOf(column)};
}

Engine &Recordset::OpenEngine() const
{
    if (!connection_->engine)
        throw ObjectClosed();
    return *connection_->engine;
}
