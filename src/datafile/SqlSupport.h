#pragma once

#include "foundation/RunError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

// The engine's own message as a failure of the data file: ErrNo::Locked when another program
// holds the file, ErrNo::ReadOnly when it cannot be written, else ErrNo::EngineFailure.
RunError engineFailure(const QSqlError &error);

// Work asked of a recordset or data file that is closed.
RunError objectClosed();

// The open connection of that name; throws objectClosed() when it is gone or closed.
QSqlDatabase openDatabase(const QString &connectionName);

// Runs one statement with its values bound in order; false (error in the query) on failure.
bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values);
