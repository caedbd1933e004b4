#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <vector>

// Summaries of per-step times measured by hand on the interface thread.
namespace bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The best and the average of a series of timed runs.
struct Runs
{
    double best = std::numeric_limits<double>::max();
    double total = 0;
    double last = 0;
    int count = 0;

    void add(double value)
    {
        last = value;
        best = std::min(best, value);
        total += value;
        ++count;
    }
    double average() const { return count ? total / count : 0; }
};

} // namespace bench
