// The benchmarks run the program's code in a process set up as the window's is.

#include "platform/HeapReuse.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    orbalon::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
