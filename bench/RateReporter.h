#pragma once

// The console table of Google Benchmark, keeping each run's byte and record rates (the
// median when runs are repeated) for the summary a benchmark prints after the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class RateReporter : public benchmark::ConsoleReporter {
public:
    struct Rates {
        double bytes = 0; // per second
        double items = 0; // per second
    };

    // Colours only on a terminal, so that logs stay plain.
    RateReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto bytes = run.counters.find("bytes_per_second");
            if (run.error_occurred || bytes == run.counters.end())
                continue;
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median")
                continue;
            const auto items = run.counters.find("items_per_second");
            m_rates[run.run_name.str()]
                = { bytes->second.value, items == run.counters.end() ? 0.0 : items->second.value };
        }
    }

    // By run name ("function/argument").
    const std::map<std::string, Rates>& rates() const { return m_rates; }

private:
    std::map<std::string, Rates> m_rates;
};
