#pragma once

#include <QDate>
#include <QString>

struct EditSession;

// The row a patch leaves in the data file's update history.
struct UpdateRecord {
    QDate date;
    qint16 minor;
    qint16 build;
    QString patchName; // stored as its first 50 characters
};

// Appends the record to "updates" unless the last row already names this patch, in one
// transaction with that look. Reports its own failures.
void WriteUpdateHistory(EditSession &session, const UpdateRecord &record);
