#include "shell/ConsoleOutput.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {

// The standard output and error take Windows' own line break whole, as they are written as they
// are there (the C runtime's text mode would ask the system at every letter whether the stream
// is a console); every other file, and every stream elsewhere, takes "\n".
const char *LineBreakFor([[maybe_unused]] std::FILE *stream)
{
#ifdef _WIN32
    if (stream == stdout || stream == stderr)
        return "\r\n";
#endif
    return "\n";
}

} // namespace

void ProtectStandardStreams()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
    // A file grown past the process's size limit (the log, a copy) fails its write, told as
    // such, instead of ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY); // takes the lowest free number: fd
    }
#endif
}

void WriteLine(std::FILE *stream, const std::string &text)
{
    // Failures are left unchecked on purpose; clearerr keeps one from sticking to the stream.
    std::fputs((text + LineBreakFor(stream)).c_str(), stream);
    std::fflush(stream);
    std::clearerr(stream);
}
