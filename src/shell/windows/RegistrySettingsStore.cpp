#include "shell/windows/RegistrySettingsStore.h"

#include "foundation/windows/WideText.h"
#include "win32/RegistryValue.h"

std::string RegistrySettingsStore::ReadValue(const std::string &application, const std::string &section,
                                             const std::string &key)
{
    const std::string path = "Software\\VB and VBA Program Settings\\" + application + '\\' + section;
    const win32::RegistryString read = win32::readUserString(Wide(path), Wide(key));
    // A value that cannot be read counts as absent, so the file beside the program is still used.
    return read.error != 0 ? std::string() : Narrow(read.text);
}
