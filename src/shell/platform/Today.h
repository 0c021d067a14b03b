#pragma once

#include "foundation/Value.h"

// Today's date on the computer's clock, at midnight.
DateTime Today();
