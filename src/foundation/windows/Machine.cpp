/*
 * Takes the machine and user names from COMPUTERNAME and USERNAME, empty when unset.
 */
#include "foundation/Machine.h"

#include <cstdlib>

namespace {

std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string MachineName()
{
    return Variable("COMPUTERNAME");
}

std::string UserName()
{
    return Variable("USERNAME");
}
