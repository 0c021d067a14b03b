#include "shell/ConsoleOutput.h"

#include "foundation/Text.h"

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

void ProtectStandardStreams()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY); // takes the lowest free number: fd
    }
#endif
}

void WriteLine(std::FILE *stream, const std::string &text)
{
    // Failures are left unchecked on purpose; clearerr keeps one from sticking to the stream.
    std::fputs((text + "\n").c_str(), stream);
    std::fflush(stream);
    std::clearerr(stream);
}

std::string Quoted(const std::string &text)
{
    std::string escaped = ReplaceAll(text, "\\", "\\\\");
    escaped = ReplaceAll(escaped, "\"", "\\\"");
    escaped = ReplaceAll(escaped, "\r\n", "\\n");
    escaped = ReplaceAll(escaped, "\r", "\\r");
    escaped = ReplaceAll(escaped, "\n", "\\n");
    return "\"" + escaped + "\"";
}
