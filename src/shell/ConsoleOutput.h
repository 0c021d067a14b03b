#pragma once

#include <cstdio>
#include <string>

// Writing the console's lines. Output never stops a patch: a write that fails (a closed
// stream, a reader that went away) is dropped.

// Ignores the broken-pipe and file-size signals and puts the null device where a standard stream is closed,
// so no file the program opens later takes a standard stream's place; on Windows, has the
// standard output and error written as they are (WriteLine ends their lines in "\r\n"). Call
// first in main, after any console is attached.
void ProtectStandardStreams();

// Writes the text and a line break, then flushes.
void WriteLine(std::FILE *stream, const std::string &text);
