// Cost of one resolved board click on the rules, headless, beside bare baselines in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "fight.h"
#include "game/battle_game.h"
#include "interleaved_main.h"
#include "tests/support/recording_window.h"

namespace {

// A started game on the recording window. Recording is off unless asked for: the figure wanted
// is the rules' cost, not the cost of formatting log lines.
struct Session {
    explicit Session(bool record = false) {
        window.Attach(game);
        window.StartGame();
        window.recording = record;
    }

    CRecordingWindow window;
    CBattleGame game{window};
};

// Baseline: the smallest rule there is, one strict rectangle test.
void BM_BaselineInRepairZone(benchmark::State& state) {
    std::int32_t x = 30;
    std::int32_t y = 200;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(CBattleGame::InRepairZone(x, y, Side::Blue));
    }
}
BENCHMARK(BM_BaselineInRepairZone);

// Baseline: copying the whole fleet, sixteen ship records.
void BM_BaselineCopyFleet(benchmark::State& state) {
    std::array<CShip, kShipCount> fleet{};
    std::array<CShip, kShipCount> copy{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(fleet.data());
        copy = fleet;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineCopyFleet);

// A click outside the square: refused after the checks, nothing else runs.
void BM_ClickRefused(benchmark::State& state) {
    Session s;
    for (auto _ : state) s.game.OnLButtonDown(0, 300, 20);
}
BENCHMARK(BM_ClickRefused);

// A legal move without combat: Hammer steps back and forth in open space; the turn is handed
// back to Blue so that every click is a move. range(0): 1 to record the window calls as well.
void BM_ClickMove(benchmark::State& state) {
    Session s(state.range(0) != 0);
    std::int32_t x = 50;
    for (auto _ : state) {
        s.game.m_redToMove = false;
        x = x == 50 ? 60 : 50;
        s.game.OnLButtonDown(0, x, 20);
        if (s.window.recording) s.window.ClearRecords();
    }
}
BENCHMARK(BM_ClickMove)->Arg(0)->Arg(1);

// A legal move with combat, the click benchmark's fight: UESS Katana beats Hunter (replacing
// Hunter's entry); the two ships are put back by a few field writes before each click.
void BM_ClickCombat(benchmark::State& state) {
    Session s(state.range(0) != 0);
    s.window.Choose(Side::Blue, kFighterIndex);
    for (auto _ : state) {
        SetUpFight(s.game);
        s.game.OnLButtonDown(0, kFightX, kFightY);
        if (s.window.recording) s.window.ClearRecords();
    }
    if (!FightWentAsPlanned(s.game)) state.SkipWithError("the fight went wrong");
}
BENCHMARK(BM_ClickCombat)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    return RunInterleaved(argc, argv);
}
