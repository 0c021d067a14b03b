/*
 * Names the host and the effective user.
 */
#include "foundation/Machine.h"

#include <pwd.h>
#include <unistd.h>

std::string MachineName()
{
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

std::string UserName()
{
    const passwd *user = getpwuid(geteuid());
    // Without a password entry, the numeric user id is returned.
    return user ? user->pw_name : std::to_string(geteuid());
}
