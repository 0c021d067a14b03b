#include "foundation/StandardStreams.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

void ProtectStandardStreams()
{
    std::signal(SIGPIPE, SIG_IGN);
    // A file grown past the process's size limit (the log, a copy) fails its write, told as
    // such, instead of ending the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY); // takes the lowest free number: fd
    }
}

const char *LineBreakFor(std::FILE *)
{
    return "\n";
}
