#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// The console table (coloured only on a terminal, so that logs stay plain) that also keeps
// each benchmark's run, or its median when the runs are repeated, for a summary at the end.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                m_runs.insert_or_assign(run.run_name.function_name, run);
        }
    }

    // The kept run of a benchmark as registered ("decodeStream/game"); null when it did not run.
    const Run* find(const std::string& name) const
    {
        const auto it = m_runs.find(name);
        return it == m_runs.end() ? nullptr : &it->second;
    }

    // A counter of that run; 0 when there is none.
    double counter(const std::string& name, const std::string& counterName) const
    {
        const Run* run = find(name);
        if (!run)
            return 0;
        const auto it = run->counters.find(counterName);
        return it == run->counters.end() ? 0 : it->second.value;
    }

    // Milliseconds of one iteration of that run, wall clock or CPU; 0 when it did not run.
    double ms(const std::string& name, bool cpu = false) const
    {
        const Run* run = find(name);
        if (!run)
            return 0;
        const double time = cpu ? run->GetAdjustedCPUTime() : run->GetAdjustedRealTime();
        return time * 1000 / benchmark::GetTimeUnitMultiplier(run->time_unit);
    }

private:
    std::map<std::string, Run> m_runs;
};

// Prints the summary; when MJ_BENCH_SUMMARY names a file, the same text goes there too, for
// scripts/bench to show every program's summary in one table at the end.
inline void printSummary(const CollectingReporter& reporter, void (*summary)(const CollectingReporter& reporter))
{
    const char* path = std::getenv("MJ_BENCH_SUMMARY");
    std::FILE* captured = path && *path ? std::tmpfile() : nullptr;
    std::fflush(stdout);
    const int console = captured ? ::dup(fileno(stdout)) : -1;
    if (console < 0 || ::dup2(fileno(captured), fileno(stdout)) < 0) {
        if (console >= 0)
            ::close(console);
        if (captured)
            std::fclose(captured);
        summary(reporter);
        return;
    }
    summary(reporter);
    std::fflush(stdout);
    ::dup2(console, fileno(stdout));
    ::close(console);
    std::rewind(captured);
    std::FILE* file = std::fopen(path, "w");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, captured)) > 0;) {
        std::fwrite(buffer, 1, n, stdout);
        if (file)
            std::fwrite(buffer, 1, n, file);
    }
    std::fflush(stdout);
    if (file)
        std::fclose(file);
    std::fclose(captured);
}

// Runs the benchmarks the command line selects through a collecting reporter, then prints
// the summary; the exit status of a benchmark program.
inline int runBenchmarks(int& argc, char** argv, void (*summary)(const CollectingReporter& reporter))
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter, summary);
    benchmark::Shutdown();
    return 0;
}
