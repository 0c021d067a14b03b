/*
 * Sets stdout and stderr to binary so no CR is added, and gives only those two streams CRLF.
 */
#include "foundation/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

void ProtectStandardStreams()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

const char *LineBreakFor(std::FILE *stream)
{
    return stream == stdout || stream == stderr ? "\r\n" : "\n";
}
