#pragma once

// Whether the Microsoft Access ODBC driver of the other bitness is registered on this PC: for
// the 64-bit program the 32-bit one (the WOW6432Node view of ODBCINST.INI), for the 32-bit
// program on 64-bit Windows the 64-bit one. Drivers are looked for by the names the program
// asks the driver manager for.
bool OtherBitnessAccessDriverInstalled();
