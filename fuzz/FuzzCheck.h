#pragma once

// A property a fuzz target checks: a failure aborts, which libFuzzer (and
// the seed replay of the ordinary build) reports with the input.

#include <cstdlib>

namespace brx::fuzz {

inline void check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace brx::fuzz
