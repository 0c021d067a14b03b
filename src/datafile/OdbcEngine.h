#pragma once

#include "datafile/Engine.h"
#include "datafile/OdbcDrivers.h"

#include <memory>
#include <string>

// The data file at path through ODBC, with the first of the drivers that the driver manager
// can load; readOnly, with the connection asked to read only (its access mode and the
// drivers' own read-only attribute). Throws EngineError: of kind DriverMissing when none of
// them could be loaded, else the failure of the first driver that was there and did not open
// the file.
std::unique_ptr<Engine> OpenOdbcEngine(const std::string &path, const OdbcDrivers &drivers, bool readOnly = false);
