#pragma once

#include <QString>
#include <cstdio>

// Writing the console's lines. Output never stops a patch: a write that fails (a closed
// stream, a reader that went away) is dropped.

// Ignores the broken-pipe signal and puts the null device where a standard stream is closed,
// so no file the program opens later takes a standard stream's place. Call first in main.
void protectStandardStreams();

// Writes the text and a line break, then flushes.
void writeLine(std::FILE *stream, const QString &text);

// The text in double quotes with backslash escapes, line breaks included, so that a record
// stays on one line.
QString quoted(const QString &text);
