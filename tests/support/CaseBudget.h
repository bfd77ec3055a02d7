// The processor time and the peak memory that one case of a damaged-data test takes: a reader that reserves what a
// damaged length says, or loops on it, then fails that very case instead of only slowing the run down.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace Mivo {
namespace test {

class cCaseBudget {
public:
    cCaseBudget() { Restart(); }

    // Starts a new case: the peak is brought down to what is resident now.
    void Restart()
    {
        // Writing 5 resets the process's peak resident size to the current one (Linux 4.0 and later); where it
        // cannot, only growth beyond the old peak is seen.
        std::ofstream("/proc/self/clear_refs") << "5";
        mStartBytes = StatusBytes("VmHWM:");
        mStartSeconds = CpuSeconds();
    }

    // What the case exceeded of the limits, or empty.
    std::string Exceeded(double seconds = 1.0, long long bytes = 100ll << 20) const
    {
        std::string over;
        const double took = CpuSeconds() - mStartSeconds;
        const long long grew = StatusBytes("VmHWM:") - mStartBytes;
        if (took > seconds)
            over += "took " + std::to_string(took) + " s of processor time; ";
        if (grew > bytes)
            over += "took " + std::to_string(grew >> 20) + " MB more memory; ";
        return over;
    }

private:
    static double CpuSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    // A "Name: value kB" line of /proc/self/status, in bytes.
    static long long StatusBytes(const char* name)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.compare(0, std::char_traits<char>::length(name), name) == 0)
                return std::stoll(line.substr(std::char_traits<char>::length(name))) * 1024;
        }
        return 0;
    }

    long long mStartBytes = 0;
    double mStartSeconds = 0.0;
};

} // namespace test
} // namespace Mivo
