#pragma once

#include <cstdio>

// Ignores the broken-pipe and file-size signals and puts the null device where a standard
// stream is closed, so no file the program opens later takes a standard stream's place; on
// Windows, has the standard output and error written as they are. Call first in main, after
// any console is attached.
void ProtectStandardStreams();

// The line break a stream takes: Windows' own on its standard output and error, which are
// written as they are (the C runtime's text mode would ask the system at every letter whether
// the stream is a console); "\n" for every other file, and for every stream elsewhere.
const char *LineBreakFor(std::FILE *stream);
