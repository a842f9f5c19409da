// The system log: standard error, one line per entry.
#pragma once

namespace platform {

// Writes "tilvora: <line>" and a line end to standard error in one write.
void SystemLog(const char* line);

} // namespace platform
