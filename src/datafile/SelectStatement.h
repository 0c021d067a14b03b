#pragma once

#include <QString>
#include <QVariant>

// One of the SELECT forms the program sends: "Select * from T", optionally followed by
// " where ID = n", " where TAXA = \"name\"" or " where panelcode='code'". The value is kept
// apart from the names so that it is bound, never spliced into the statement run.
struct SelectStatement {
    QString table;
    QString filterColumn; // empty without a where clause
    QVariant filterValue;

    // Throws RunError for any other text.
    static SelectStatement parse(const QString &sql);
};
