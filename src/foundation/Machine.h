#pragma once

#include <string>

// The names a log's header gives the machine and the user the program runs as; empty where
// the system does not say.
std::string MachineName();
std::string UserName();
