// One click with combat to the end of its repaint while a screen reader listens on a real
// accessibility bus, against the same click with no bus at all: the click benchmark run as two
// processes that take turns in every iteration, one on a session bus with the AT-SPI bus and a
// process registered for the events a reader listens to, one told there is no bus. Beside it,
// with the reader listening, the share of the click that the words for readers take. On the X
// platform (or Wayland): Qt's offscreen platform has no accessibility bridge.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// A program of the benchmark's own, its input and output on pipes; ended with the benchmark.
struct Child {
    pid_t pid = 0;
    FILE* in = nullptr;   // its stdin
    FILE* out = nullptr;  // its stdout

    ~Child() {
        if (in) std::fclose(in);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out) std::fclose(out);
    }
};

// The environment with `own` (NAME=VALUE) over the inherited one.
std::vector<std::string> Environment(const std::vector<std::string>& own) {
    std::vector<std::string> env = own;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const auto named = [&](const std::string& mine) {
            return entry.substr(0, entry.find('=')) == mine.substr(0, mine.find('='));
        };
        if (std::none_of(own.begin(), own.end(), named)) env.emplace_back(entry);
    }
    return env;
}

bool Start(Child& child, std::vector<std::string> argv, const std::vector<std::string>& own) {
    std::vector<std::string> env = Environment(own);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const int spawned = posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(),
                                     envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    child.in = fdopen(in[1], "w");
    child.out = fdopen(out[0], "r");
    if (spawned != 0) child.pid = 0;
    return spawned == 0;
}

std::string ReadLine(FILE* from) {
    std::string line;
    for (int c; (c = std::fgetc(from)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
    return line;
}

std::string ReadAll(FILE* from) {
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;) text.append(buffer, n);
    return text;
}

// The session a reader listens on: a session bus, the AT-SPI bus on it (as a desktop starts it
// when a screen reader runs), and the listener registered there.
class ReaderSession {
public:
    bool Up() {
        if (!Start(m_bus, {"dbus-daemon", "--session", "--nofork", "--nosyslog",
                           "--print-address=1"}, {}))
            return false;
        m_address = ReadLine(m_bus.out);
        if (m_address.empty()) return false;
        const std::vector<std::string> env = Env();
        if (!Start(m_launcher, {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                                "--a11y=1", "--screen-reader=1"}, env))
            return false;
        const std::string ask = "dbus-send --session --print-reply --dest=org.a11y.Bus "
                                "/org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1";
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            up = std::system(("DBUS_SESSION_BUS_ADDRESS='" + m_address + "' " + ask).c_str()) == 0;
            if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!up) return false;
        if (!Start(m_listener, {"/usr/bin/python3", "-B", ORVANE_ATSPI_LISTENER}, env))
            return false;
        return ReadLine(m_listener.out) == "ready";
    }
    // What a program needs to be on this session.
    std::vector<std::string> Env() const { return {"DBUS_SESSION_BUS_ADDRESS=" + m_address}; }
    // The events the listener has received so far.
    long long Heard() {
        std::fputs("count\n", m_listener.in);
        std::fflush(m_listener.in);
        return std::atoll(ReadLine(m_listener.out).c_str());
    }

private:
    Child m_bus;
    Child m_launcher;
    Child m_listener;
    std::string m_address;
};

// A counter of the click benchmark's JSON output, of the case whose name starts with `name`.
double Counter(const std::string& json, const std::string& name, const std::string& counter) {
    const size_t at = json.find("\"name\": \"" + name);
    if (at == std::string::npos) return 0;
    const size_t field = json.find("\"" + counter + "\": ", at);
    if (field == std::string::npos) return 0;
    return std::atof(json.c_str() + field + counter.size() + 4);
}

// The click benchmark as a process on a session: its JSON report.
std::string RunClicks(const std::vector<std::string>& env, const std::string& filter) {
    Child child;
    if (!Start(child, {ORVANE_CLICK_BENCH, "--benchmark_filter=" + filter,
                       "--benchmark_repetitions=1", "--benchmark_format=json",
                       "--benchmark_enable_random_interleaving=false",
                       "--benchmark_min_time=0.3"}, env))
        return {};
    std::fclose(child.in);
    child.in = nullptr;
    std::string json = ReadAll(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.pid = 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? json : std::string();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ClickWithAReaderListening(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: Qt's accessibility bridge runs on X or Wayland");
        return;
    }
    ReaderSession reader;
    if (!reader.Up()) {
        state.SkipWithError("no accessibility bus (dbus-daemon, at-spi2-core, python3-gi)");
        return;
    }
    std::vector<std::string> listened = reader.Env();
    // Told there is no bus, as on a desktop without one: Qt's bridge stays off.
    const std::vector<std::string> alone = {"DBUS_SESSION_BUS_ADDRESS=disabled:"};
    const std::string click = "BM_ClickWithCombatToItsRepaint";
    const std::string words = "BM_AnnouncementAgainstTheClick/1";
    std::vector<double> withReader;
    std::vector<double> withoutBus;
    std::vector<double> share;
    std::vector<double> heard;
    for (auto _ : state) {
        const long long before = reader.Heard();
        const std::string a = RunClicks(listened, click + "|" + words);
        const long long after = reader.Heard();
        const std::string b = RunClicks(alone, click);
        const double listening = Counter(a, click, "click_us");
        const double plain = Counter(b, click, "click_us");
        if (listening <= 0 || plain <= 0) {
            state.SkipWithError("the click benchmark failed");
            return;
        }
        withReader.push_back(listening);
        withoutBus.push_back(plain);
        share.push_back(Counter(a, words, "share"));
        // Each turn of either case starts two new games and makes one move.
        const double turns = Counter(a, click, "iterations") + Counter(a, words, "iterations");
        heard.push_back(turns > 0 ? static_cast<double>(after - before) / turns : 0);
        state.SetIterationTime(listening * 1e-6);
    }
    state.counters["listened_click_us"] = Median(withReader);
    state.counters["no_bus_click_us"] = Median(withoutBus);
    state.counters["ratio"] = Median(withReader) / Median(withoutBus);
    state.counters["words_share"] = Median(share);
    // Events the listener heard for each turn (two new games and a move).
    state.counters["events_a_turn"] = Median(heard);
}
BENCHMARK(BM_ClickWithAReaderListening)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
