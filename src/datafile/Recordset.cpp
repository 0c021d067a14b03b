#include "datafile/Recordset.h"

#include "datafile/SqlSupport.h"
#include "foundation/RunError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

RunError noCurrentRecord()
{
    return RunError(ErrNo::NoCurrentRecord,
                    QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                   "deleted. Requested operation requires a current record."));
}

// Names the item, so that a reader knows which column the data file lacks.
RunError itemNotFound(const QString &item, const QString &table)
{
    return RunError(ErrNo::ItemNotFound,
                    QStringLiteral("Item cannot be found in the collection corresponding to the "
                                   "requested name or ordinal: %1 of table %2.").arg(item, table));
}

RunError conversionFailure()
{
    return RunError(ErrNo::DataTypeConversion, QStringLiteral("Data type conversion error."));
}

// The program hands dates over as month/day/year text or as dates.
QVariant toDateValue(const QVariant &value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return value;
    const QString text = value.toString().trimmed();
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    throw conversionFailure();
}

// SQLite has no date type: dates are kept as ISO text, the form its date functions read.
QVariant toIsoText(const QVariant &date)
{
    if (date.metaType().id() == QMetaType::QDate)
        return date.toDate().toString(Qt::ISODate);
    const QDateTime moment = date.toDateTime();
    return moment.time() == QTime(0, 0) ? moment.date().toString(Qt::ISODate)
                                         : moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A moment at midnight, as engines with a date type hand back a date, is compared as that
// day: an engine that keeps dates as text holds the day alone.
QVariant comparable(const QVariant &original)
{
    if (original.metaType().id() == QMetaType::QDateTime) {
        const QDateTime moment = original.toDateTime();
        if (moment.time() == QTime(0, 0))
            return moment.date();
    }
    return original;
}

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Values as read and as assigned come in the engine's kinds and the program's: numbers are
// compared as numbers, dates as days, anything else as text.
bool sameValue(const QVariant &stored, const QVariant &assigned)
{
    if (stored.isNull() || assigned.isNull())
        return stored.isNull() && assigned.isNull();
    const QVariant left = comparable(stored);
    const QVariant right = comparable(assigned);
    if (isNumber(left) && isNumber(right)) {
        // A single-precision column holds the assigned double only to its own precision.
        if (left.metaType().id() == QMetaType::Float || right.metaType().id() == QMetaType::Float)
            return left.toFloat() == right.toFloat();
        return left.toDouble() == right.toDouble();
    }
    if (left.metaType() == right.metaType())
        return left == right;
    return left.toString() == right.toString();
}

QVariant toStoredNumber(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return value;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw conversionFailure();
    return number;
}

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, TableSchema schema, QList<QVariantList> rows)
    : connection_(std::move(connection)), schema_(std::move(schema)), rows_(std::move(rows))
{
}

bool Recordset::Bof() const
{
    requireOpen();
    return mode_ != EditMode::Adding && (rows_.isEmpty() || position_ < 0);
}

bool Recordset::Eof() const
{
    requireOpen();
    return mode_ != EditMode::Adding && (rows_.isEmpty() || position_ >= rows_.size());
}

void Recordset::MoveLast()
{
    requireOpen();
    if (rows_.isEmpty())
        throw noCurrentRecord();
    discardEdit();
    position_ = int(rows_.size()) - 1;
}

QVariant Recordset::Field(const QString &name) const
{
    return FieldAt(columnIndex(name));
}

QVariant Recordset::FieldAt(int position) const
{
    requireCurrentRow();
    if (position < 0 || position >= schema_.columns.size())
        throw itemNotFound(QStringLiteral("field %1").arg(position), schema_.name);
    if (mode_ != EditMode::None)
        return edited_.at(position);
    return rows_.at(position_).at(position);
}

int Recordset::FieldCount() const
{
    requireOpen();
    return int(schema_.columns.size());
}

void Recordset::SetField(const QString &name, const QVariant &value)
{
    const int column = columnIndex(name);
    requireCurrentRow();
    const QVariant stored = storedForm(column, value);
    if (mode_ == EditMode::None) {
        mode_ = EditMode::Editing;
        edited_ = rows_.at(position_);
        assigned_ = QList<bool>(schema_.columns.size(), false);
    }
    edited_[column] = stored;
    assigned_[column] = true;
}

void Recordset::AddNew()
{
    requireOpen();
    discardEdit();
    mode_ = EditMode::Adding;
    edited_ = QVariantList(schema_.columns.size());
    assigned_ = QList<bool>(schema_.columns.size(), false);
}

void Recordset::Update()
{
    requireOpen();
    if (mode_ == EditMode::None) {
        requireCurrentRow();
        return;
    }
    const bool changes = mode_ == EditMode::Adding || editChangesRow();
    if (mode_ == EditMode::Adding)
        insertNewRow();
    else
        updateExistingRow();
    mode_ = EditMode::None;
    if (changes)
        ++connection_->changedRows;
}

void Recordset::Close()
{
    requireOpen();
    discardEdit();
    open_ = false;
}

int Recordset::State() const
{
    return open_ ? StateOpen : StateClosed;
}

void Recordset::requireOpen() const
{
    if (!open_)
        throw objectClosed();
}

void Recordset::requireCurrentRow() const
{
    if (Bof() || Eof())
        throw noCurrentRecord();
}

int Recordset::columnIndex(const QString &name) const
{
    requireOpen();
    const int index = schema_.indexOf(name);
    if (index < 0)
        throw itemNotFound(QStringLiteral("column \"%1\"").arg(name), schema_.name);
    return index;
}

QVariant Recordset::storedForm(int column, const QVariant &value) const
{
    if (value.isNull())
        return QVariant();
    switch (schema_.kinds.at(column)) {
    case ColumnKind::Date:
        return schema_.datesAsText ? toIsoText(toDateValue(value)) : toDateValue(value);
    case ColumnKind::Numeric:
        return toStoredNumber(value);
    case ColumnKind::Other:
    case ColumnKind::LongText:
        break;
    }
    return value;
}

void Recordset::discardEdit()
{
    mode_ = EditMode::None;
    edited_.clear();
    assigned_.clear();
}

// With a key, the key and the original values of the assigned columns find the row, as ADO
// does by default: someone else's change to another column is kept, and values an engine
// compares poorly (single-precision numbers) are compared only where assigned. Without one,
// every column must still hold the value it was read with. Long texts outside the key never
// take part: Jet compares a Memo only partly or not at all.
bool Recordset::locatesBy(int column) const
{
    if (schema_.keyColumns.contains(column))
        return true;
    if (schema_.kinds.at(column) == ColumnKind::LongText)
        return false;
    return schema_.keyColumns.isEmpty() || assigned_.at(column);
}

// A row written with the values it already holds is stored all the same, but is no change.
bool Recordset::editChangesRow() const
{
    const QVariantList &original = rows_.at(position_);
    for (int column = 0; column < assigned_.size(); ++column) {
        if (assigned_.at(column) && !sameValue(original.at(column), edited_.at(column)))
            return true;
    }
    return false;
}

void Recordset::updateExistingRow()
{
    QSqlDatabase db = openDatabase(connection_->name);
    QSqlDriver *driver = db.driver();
    auto quoted = [&](int column) {
        return driver->escapeIdentifier(schema_.columns.at(column), QSqlDriver::FieldName);
    };

    // The row is found again by the values it had when read (see locatesBy), so a row that
    // someone else changed or removed meanwhile, or that has a twin, is not written.
    const QVariantList &original = rows_.at(position_);
    QStringList assignments;
    QVariantList values;
    for (int column = 0; column < assigned_.size(); ++column) {
        if (assigned_.at(column)) {
            assignments.append(quoted(column) + QStringLiteral(" = ?"));
            values.append(edited_.at(column));
        }
    }
    QStringList conditions;
    for (int column = 0; column < original.size(); ++column) {
        if (!locatesBy(column))
            continue;
        if (original.at(column).isNull()) {
            conditions.append(quoted(column) + QStringLiteral(" IS NULL"));
        } else {
            conditions.append(quoted(column) + QStringLiteral(" = ?"));
            values.append(comparable(original.at(column)));
        }
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2")
                      .arg(driver->escapeIdentifier(schema_.name, QSqlDriver::TableName),
                           assignments.join(QStringLiteral(", ")));
    // A table of nothing but long texts has no column to find a row by: only a lone row is found.
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

    // A write of more or fewer rows than one is undone: by its own transaction, or inside the
    // data file's by whoever ends that one.
    const bool ownTransaction = !connection_->inTransaction;
    if (ownTransaction && !db.transaction())
        throw engineFailure(db.lastError());
    const auto undo = [&] {
        if (ownTransaction)
            db.rollback();
    };
    QSqlQuery query(db);
    if (!execBound(query, sql, values)) {
        const QSqlError error = query.lastError();
        undo();
        throw engineFailure(error);
    }
    if (query.numRowsAffected() != 1) {
        undo();
        throw RunError(ErrNo::RowNotLocated,
                       QStringLiteral("Row cannot be located for updating. Some values may have "
                                      "been changed since it was last read."));
    }
    if (ownTransaction && !db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        throw engineFailure(error);
    }
    rows_[position_] = edited_;
}

void Recordset::insertNewRow()
{
    QSqlDatabase db = openDatabase(connection_->name);
    QSqlDriver *driver = db.driver();
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int column = 0; column < assigned_.size(); ++column) {
        if (assigned_.at(column)) {
            columns.append(driver->escapeIdentifier(schema_.columns.at(column), QSqlDriver::FieldName));
            marks.append(QStringLiteral("?"));
            values.append(edited_.at(column));
        }
    }
    const QString table = driver->escapeIdentifier(schema_.name, QSqlDriver::TableName);
    const QString sql = columns.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery query(db);
    if (!execBound(query, sql, values))
        throw engineFailure(query.lastError());
    rows_.append(edited_);
    position_ = int(rows_.size()) - 1;
}
