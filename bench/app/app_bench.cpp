// Whole-process figures of the game against the baseline dialogs and the plain window, measured
// in the same run and interleaved: start-up to the end of the first board paint, and peak memory
// over a short game; the game's peak memory where no font is usable against its own with the
// fonts; and on Wayland the game against itself with Qt's GL buffers, and on X.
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

// One program of a comparison: what its figures are called, and what it runs with.
struct Contestant {
    std::string name;
    const char* program;
    std::vector<std::string> env;  // NAME=VALUE, over the inherited environment
};

// Starts `who` with ORVANE_PROBE=mode and waits for it; the probe reports on its stdout.
Run Spawn(const Contestant& who, const char* mode) {
    std::vector<std::string> env = who.env;
    env.push_back(std::string("ORVANE_PROBE=") + mode);
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const auto named = [&](const std::string& own) {
            return entry.substr(0, entry.find('=')) == own.substr(0, own.find('='));
        };
        if (std::none_of(env.begin(), env.end(), named)) env.emplace_back(entry);
    }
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
    char* argv[] = {const_cast<char*>(who.program), nullptr};

    pid_t pid = 0;
    const long long start = MonotonicNs();
    const int spawned = posix_spawn(&pid, who.program, &actions, nullptr, argv, envp.data());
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

// The programs take turns, so that whatever else the machine does weighs on all alike. The
// first is the game, timed; each other's figure is given beside it with the game's ratio to it,
// "ratio_<name>".
void Compare(benchmark::State& state, const char* mode, bool timeIt,
             const std::vector<Contestant>& field) {
    for (const Contestant& who : field) Spawn(who, mode);  // all from a warm file cache
    std::vector<std::vector<double>> figures(field.size());
    for (auto _ : state) {
        double gameSeconds = 0;
        for (size_t i = 0; i < field.size(); ++i) {
            const Run run = Spawn(field[i], mode);
            if (!run.ok) {
                state.SkipWithError(("the probe program failed: " + field[i].name).c_str());
                return;
            }
            figures[i].push_back(timeIt ? run.seconds * 1e3 : run.maxRssMiB);
            if (i == 0) gameSeconds = run.seconds;
        }
        if (timeIt) state.SetIterationTime(gameSeconds);
    }
    const std::string unit = timeIt ? "ms" : "MiB";
    const double game = Median(figures[0]);
    state.counters[field[0].name + "_" + unit] = game;
    for (size_t i = 1; i < field.size(); ++i) {
        const double other = Median(figures[i]);
        state.counters[field[i].name + "_" + unit] = other;
        state.counters["ratio_" + field[i].name] = game / other;
    }
}

bool OnWaylandPlatform() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::strncmp(platform, "wayland", 7) == 0;
}

// Against an empty dialog of the same size ("baseline"), against one with a menu bar and a line
// of text ("furnished"), which shows the game's own share, and against this window written the
// obvious way with Qt Widgets ("plain"). On Wayland the baselines draw into shared memory as the
// game does, told so as the game tells Qt (and kept quiet about it, as the game keeps Qt).
const std::vector<Contestant>& Dialogs() {
    static const std::vector<Contestant> field = [] {
        std::vector<std::string> env;
        if (OnWaylandPlatform())
            env = {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none",
                   "QT_LOGGING_RULES=qt.qpa.wayland.warning=false"};
        std::vector<Contestant> dialogs = {{"game", ORVANE_GAME_PROBE, {}},
                                           {"baseline", ORVANE_BASELINE_PROGRAM, env},
                                           {"furnished", ORVANE_FURNISHED_PROGRAM, env},
                                           {"plain", ORVANE_PLAIN_PROGRAM, env}};
        // A change to the game measured in turns with the game before it: the earlier tree's
        // probe program, kept aside ("older", its ratio the game's against it).
        if (const char* older = std::getenv("ORVANE_BENCH_OLDER_GAME"); older && *older)
            dialogs.push_back({"older", older, {}});
        return dialogs;
    }();
    return field;
}

void BM_StartUpToFirstBoardPaint(benchmark::State& state) {
    Compare(state, "first-paint", true, Dialogs());
}
BENCHMARK(BM_StartUpToFirstBoardPaint)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

void BM_PeakMemoryOfAGame(benchmark::State& state) {
    Compare(state, "play", false, Dialogs());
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
    Compare(state, "play", false,
            {{"fonts", ORVANE_GAME_PROBE, {}},
             {"no_font", ORVANE_GAME_PROBE, {"FONTCONFIG_FILE=" + config}},
             {"minimal", ORVANE_GAME_PROBE, {"QT_QPA_PLATFORM=minimal"}}});
    // Here the game with its fonts is the measure of the others.
    for (const char* other : {"no_font", "minimal"})
        state.counters[std::string("ratio_") + other] =
            state.counters[std::string(other) + "_MiB"].value / state.counters["fonts_MiB"].value;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // with the caches fontconfig wrote
}
BENCHMARK(BM_PeakMemoryWithoutAnyFont)->Iterations(5)->Unit(benchmark::kMillisecond);

// On a Wayland desktop, the game against itself with Qt's EGL buffer integration, as Qt starts
// it unless told otherwise ("egl"), and, where an X display is there too, against itself on X
// ("x").
std::vector<Contestant> WaylandField(bool withX) {
    std::vector<Contestant> field = {
        {"game", ORVANE_GAME_PROBE, {}},
        {"egl", ORVANE_GAME_PROBE, {"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl"}}};
    if (withX) field.push_back({"x", ORVANE_GAME_PROBE, {"QT_QPA_PLATFORM=xcb"}});
    return field;
}

void RegisterWaylandBenchmarks() {
    if (!OnWaylandPlatform()) return;
    const char* display = std::getenv("DISPLAY");
    const bool withX = display && *display;
    benchmark::RegisterBenchmark("BM_WaylandStartUpToFirstBoardPaint",
                                 [](benchmark::State& state) {
                                     Compare(state, "first-paint", true, WaylandField(false));
                                 })
        ->UseManualTime()
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WaylandPeakMemoryOfAGame",
                                 [withX](benchmark::State& state) {
                                     Compare(state, "play", false, WaylandField(withX));
                                 })
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    // The probes inherit the environment: offscreen unless a display is asked for.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RegisterWaylandBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
