/*
 * Looks for any Access driver name's ODBCINST.INI key in the registry view of the other bitness.
 */
#include "shell/windows/AccessDriverBitness.h"

#include "datafile/OdbcDrivers.h"
#include "foundation/windows/WideText.h"
#include "win32/RegistryValue.h"

bool OtherBitnessAccessDriverInstalled()
{
    // 32-bit Windows has no other bitness.
    if (!win32::onSixtyFourBitWindows())
        return false;
    // An 8-byte pointer means a 64-bit build, so the 32-bit view is searched.
    const win32::RegistryView other = sizeof(void *) == 8 ? win32::RegistryView::Bits32 : win32::RegistryView::Bits64;
    for (const std::string &driver : OdbcDrivers::MicrosoftAccess().drivers) {
        if (win32::machineKeyExists(Wide("SOFTWARE\\ODBC\\ODBCINST.INI\\" + driver), other))
            return true;
    }
    return false;
}
