// The main of the benchmarks that compare cases: the cases take turns.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

// Runs the registered benchmarks with their repetitions in random turns, so that whatever else
// the machine does weighs on every case alike, and shows each case's spread over them (median,
// mean, deviation). Any of these settings given on the command line wins.
inline int RunInterleaved(int argc, char** argv, int repetitions = 10) {
    static std::string defaults[] = {
        "--benchmark_enable_random_interleaving=true",
        "--benchmark_repetitions=" + std::to_string(repetitions),
        "--benchmark_display_aggregates_only=true",
    };
    std::vector<char*> args(argv, argv + argc);
    for (std::string& flag : defaults) {
        const std::string_view name = std::string_view(flag).substr(0, flag.find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i) given = given || std::string_view(argv[i]).starts_with(name);
        if (!given) args.insert(args.begin() + 1, flag.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
