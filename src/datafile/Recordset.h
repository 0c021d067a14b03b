#pragma once

#include "datafile/Connection.h"
#include "datafile/TableSchema.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

// The rows of one SELECT over one table, positioned on the first row. Fields are read and
// assigned by name (any letter case) or read by position; assignments reach the data file
// only at Update, which stores exactly the row that was read or fails without change. Inside
// a transaction of its data file, Update's write is kept or undone with the transaction.
class Recordset {
public:
    static constexpr int StateClosed = 0;
    static constexpr int StateOpen = 1;

    Recordset(std::shared_ptr<Connection> connection, TableSchema schema, QList<QVariantList> rows);

    // No current row before the first one / after the last one (both on an empty result).
    bool Bof() const;
    bool Eof() const;
    void MoveLast();

    QVariant Field(const QString &name) const;
    QVariant FieldAt(int position) const;
    int FieldCount() const;
    // The value keeps the kind it is handed over as; the column decides how it is stored.
    void SetField(const QString &name, const QVariant &value);

    void AddNew();
    void Update();
    void Close();
    int State() const;

private:
    enum class EditMode { None, Editing, Adding };

    void requireOpen() const;
    void requireCurrentRow() const;
    int columnIndex(const QString &name) const;
    QVariant storedForm(int column, const QVariant &value) const;
    void discardEdit();
    bool locatesBy(int column) const;
    bool editChangesRow() const;
    void updateExistingRow();
    void insertNewRow();

    std::shared_ptr<Connection> connection_;
    TableSchema schema_;
    QList<QVariantList> rows_;
    int position_ = 0;
    bool open_ = true;
    EditMode mode_ = EditMode::None;
    QVariantList edited_;
    QList<bool> assigned_;
};
