#pragma once
// Measurements shared by the benchmarks.

#include <QtGlobal>
#include <algorithm>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace bench {

// Resident memory of this process, in kB.
inline qint64 residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace bench
