#include "shell/console/ConsoleOutput.h"

#include "foundation/StandardStreams.h"

void WriteLine(std::FILE *stream, const std::string &text)
{
    // Failures are left unchecked on purpose; clearerr keeps one from sticking to the stream.
    std::fputs((text + LineBreakFor(stream)).c_str(), stream);
    std::fflush(stream);
    std::clearerr(stream);
}
