#pragma once

#include <functional>
#include <string>

class MessageBox;

// Runs an action that traps nothing itself. A failure that escapes it is shown with its number
// and description, as the platform shows an unhandled run-time error; the caller then ends
// the program. Returns false after such a failure.
bool RunUntrapped(MessageBox &messageBox, const std::string &title, const std::function<void()> &action);
