#pragma once

// How many files, sockets and pipes the process may hold open at once.

#include <cstdint>

namespace brx {

// Raises the process's soft limit of open files to its hard limit (desktops
// often start programs at 1,024, far below what the system allows) and
// returns the soft limit in force afterwards; 0 when it can't be read. Called
// once, early in the program's start.
std::uint64_t raiseOpenFilesLimit();

} // namespace brx
