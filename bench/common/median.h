#pragma once
#include <algorithm>
#include <vector>

// The middle sample (the upper one of an even count); 0 when there are none. A median
// rather than a mean: on a shared machine a few runs are slowed by others' work.
inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
