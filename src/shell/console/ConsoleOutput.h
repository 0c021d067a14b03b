#pragma once

#include <cstdio>
#include <string>

// Writing the console's lines. Output never stops a patch: a write that fails (a closed
// stream, a reader that went away) is dropped.

// Writes the text and the stream's line break (see LineBreakFor), then flushes.
void WriteLine(std::FILE *stream, const std::string &text);
