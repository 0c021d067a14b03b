#pragma once

#include <QString>
#include <functional>

class MessageBox;

// Runs an action that traps nothing itself. A failure that escapes it is shown with its number
// and description, as the platform shows an unhandled run-time error; the caller then ends
// the program. Returns false after such a failure.
bool runUntrapped(MessageBox &messageBox, const QString &title, const std::function<void()> &action);
