#pragma once

// A slow share for the benchmarks: a latencyfs view of a local folder, each request served a
// few milliseconds late, mounted and unmounted by the benchmark itself.

#include <map>
#include <string>
#include <sys/types.h>

namespace bench_fixtures {

class LatencyView {
public:
    enum class Lookups {
        Parallel, // as a network file system's client looks names up
        Serial,   // as a plain FUSE view does: each new name of a folder after the other
    };

    // Mounts a view of source whose every request waits delayMs. When FUSE or latencyfs is not
    // there the view stays unmounted and Why says so.
    LatencyView(const std::string& source, int delayMs, Lookups lookups = Lookups::Parallel);
    ~LatencyView();
    LatencyView(const LatencyView&) = delete;
    LatencyView& operator=(const LatencyView&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // The view of source; what source holds is found under it by the same names.
    const std::string& Path() const { return mountPoint_; }
    // Unmounts and gives the count of requests of each kind the view served.
    std::map<std::string, double> Unmount();

private:
    bool WaitForMount();

    std::string work_, mountPoint_, statsFile_, why_;
    pid_t server_ = -1;
    bool mounted_ = false;
};

} // namespace bench_fixtures
