// Median: the middle of a set of frame times, for the benchmarks' ratios (a frame that the system
// preempted weighs on a median less than on a mean).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

inline double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
