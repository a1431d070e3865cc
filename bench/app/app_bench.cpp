// Whole-process figures of the game against the baseline dialog, measured in the same run and
// interleaved: start-up to the end of the first board paint, and peak memory over a short game;
// and the game's peak memory where no font is usable against its own with the fonts.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0;    // process start to the end of the first board paint
    double maxRssMiB = 0;  // the process's peak resident set
    bool ok = false;
};

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The name of an environment entry "NAME=value", with its "=".
std::string_view NameOf(const std::string_view entry) {
    return entry.substr(0, entry.find('=') + 1);
}

// Starts `program` with ORVANE_PROBE=mode and the entries of `more` ("NAME=value", each in place
// of the environment's own), and waits for it; the probe reports on its stdout.
Run Spawn(const char* program, const char* mode, std::vector<std::string> more = {}) {
    more.push_back(std::string("ORVANE_PROBE=") + mode);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::none_of(more.begin(), more.end(),
                         [e](const std::string& m) { return NameOf(*e) == NameOf(m); }))
            env.emplace_back(*e);
    env.insert(env.end(), more.begin(), more.end());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char* argv[] = {const_cast<char*>(program), nullptr};

    pid_t pid = 0;
    const long long start = MonotonicNs();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    if (spawned != 0) return {};

    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    Run run;
    run.maxRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    long long painted = 0;
    if (std::sscanf(text.c_str(), "first-paint %lld", &painted) == 1)
        run.seconds = static_cast<double>(painted - start) / 1e9;
    run.ok = std::string_view(mode) != "first-paint" || painted > 0;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The three programs take turns, so that whatever else the machine does weighs on all alike.
// "ratio" is the game against the empty dialog; "ratio_furnished" against the dialog with a menu
// bar and a line of text, which shows the game's own share.
void ComparePrograms(benchmark::State& state, const char* mode, bool timeIt) {
    const char* programs[] = {ORVANE_BASELINE_PROGRAM, ORVANE_FURNISHED_PROGRAM, ORVANE_GAME_PROBE};
    for (const char* program : programs) Spawn(program, mode);  // all from a warm file cache
    std::vector<double> figures[3];
    for (auto _ : state) {
        Run runs[3];
        for (int i = 0; i < 3; ++i) {
            runs[i] = Spawn(programs[i], mode);
            if (!runs[i].ok) {
                state.SkipWithError("a probe program failed");
                return;
            }
            figures[i].push_back(timeIt ? runs[i].seconds * 1e3 : runs[i].maxRssMiB);
        }
        if (timeIt) state.SetIterationTime(runs[2].seconds);
    }
    const std::string unit = timeIt ? "ms" : "MiB";
    const double baseline = Median(figures[0]);
    const double furnished = Median(figures[1]);
    const double game = Median(figures[2]);
    state.counters["baseline_" + unit] = baseline;
    state.counters["furnished_" + unit] = furnished;
    state.counters["game_" + unit] = game;
    state.counters["ratio"] = game / baseline;
    state.counters["ratio_furnished"] = game / furnished;
}

void BM_StartUpToFirstBoardPaint(benchmark::State& state) {
    ComparePrograms(state, "first-paint", true);
}
BENCHMARK(BM_StartUpToFirstBoardPaint)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfAGame(benchmark::State& state) {
    ComparePrograms(state, "play", false);
}
BENCHMARK(BM_PeakMemoryOfAGame)->Iterations(5)->Unit(benchmark::kMillisecond);

// The same game where no font is usable, in turns with the game where the fonts are: a font
// configuration whose only folder is empty, and Qt's minimal platform, which has no fonts at all.
// "ratio_no_font" and "ratio_minimal" are against the game with the fonts.
void BM_PeakMemoryWithoutAnyFont(benchmark::State& state) {
    char folder[] = "/tmp/orvane-no-fonts-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string config = std::string(folder) + "/fonts.conf";
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        std::fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir>"
                        "</fontconfig>\n", folder, folder);
        std::fclose(f);
    }
    const std::vector<std::string> settings[] = {
        {}, {"FONTCONFIG_FILE=" + config}, {"QT_QPA_PLATFORM=minimal"}};
    std::vector<double> figures[3];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const Run run = Spawn(ORVANE_GAME_PROBE, "play", settings[i]);
            if (!run.ok) {
                state.SkipWithError("a probe program failed");
                break;
            }
            figures[i].push_back(run.maxRssMiB);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // with the caches fontconfig wrote
    const double fonts = Median(figures[0]);
    state.counters["fonts_MiB"] = fonts;
    state.counters["no_font_MiB"] = Median(figures[1]);
    state.counters["minimal_MiB"] = Median(figures[2]);
    state.counters["ratio_no_font"] = Median(figures[1]) / fonts;
    state.counters["ratio_minimal"] = Median(figures[2]) / fonts;
}
BENCHMARK(BM_PeakMemoryWithoutAnyFont)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The probes inherit the environment: offscreen unless a display is asked for.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
