#pragma once

// The middle of a benchmark's samples (the mean of the two middle ones for an
// even count; 0 for none).

#include <algorithm>
#include <vector>

namespace brx::bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace brx::bench
