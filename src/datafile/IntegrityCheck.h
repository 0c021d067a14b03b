#pragma once

#include <functional>
#include <string>
#include <vector>

// An engine's integrity check: findings runs the engine's own check and returns its lines,
// which must be exactly "ok". Throws RunError DataFileDamaged with the first finding (or the
// engine's failure to run the check) otherwise; a file locked by another program stays a
// lock failure, not damage.
void RequireIntact(const std::function<std::vector<std::string>()> &findings);
