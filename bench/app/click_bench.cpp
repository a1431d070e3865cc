// One click on the real window to the end of its repaint, against one full repaint of the same
// window alone, interleaved in one run; and the rules alone, headless, in clicks per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "game/battle_game.h"
#include "platform/winapp.h"
#include "res/resource.h"
#include "support/recording_window.h"
#include "ui/battle_dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The fight of the figure: UESS Katana, ten pixels below Hunter, moves onto it and wins
// (Hunter's entry becomes its KIA text, the turn and the panel pass to Red).
constexpr int kFightX = 400;
constexpr int kFightY = 300;

void SetUpFight(CBattleGame& game) {
    CShip& katana = *game.FindShip(Side::Blue, 7);
    CShip& hunter = *game.FindShip(Side::Red, 1);
    hunter.x = kFightX;
    hunter.y = kFightY;
    katana.x = kFightX;
    katana.y = kFightY + 10;
}

class Window {
public:
    Window() {
        dlg.Create();
        dlg.GetQDialog()->activateWindow();
        (void)QTest::qWaitForWindowActive(dlg.GetQDialog());
    }
    ~Window() { dlg.DestroyWindow(); }

    // A fresh game with the fight set up and everything due painted: the same start each time.
    void Reset() {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0));
        SetUpFight(dlg.Game());
        dlg.SendDlgItemMessage(IDC_BLUE_LIST, CB_SETCURSEL, 7);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BLUE_LIST, CBN_SELCHANGE));
        QCoreApplication::processEvents();
    }
    // The press and release as the window system delivers them, then the repaint they caused.
    double Click() {
        const auto start = Clock::now();
        QTest::mouseClick(dlg.GetQDialog()->windowHandle(), Qt::LeftButton, {},
                          dlg.GetClientWidget()->mapTo(dlg.GetQDialog(), QPoint(kFightX, kFightY)));
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // The whole window marked for repainting, and the repaint.
    double Repaint() {
        const auto start = Clock::now();
        dlg.GetClientWidget()->update();
        QCoreApplication::processEvents();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    bool FightHappened() {
        return dlg.Game().FindShip(Side::Red, 1)->damage >= 100 && dlg.Game().m_redToMove;
    }

    CBattleDlg dlg;
};

void BM_ClickWithCombatToItsRepaint(benchmark::State& state) {
    Window w;
    std::vector<double> repaint;
    std::vector<double> click;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        const double r = w.Repaint();
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        const double c = w.Click();
        if (!w.FightHappened()) {
            state.SkipWithError("the click did not fight");
            return;
        }
        repaint.push_back(r);
        click.push_back(c);
        state.SetIterationTime(c);
    }
    state.counters["repaint_us"] = Median(repaint) * 1e6;
    state.counters["click_us"] = Median(click) * 1e6;
    state.counters["ratio"] = Median(click) / Median(repaint);
}
BENCHMARK(BM_ClickWithCombatToItsRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The rules alone on the recording window, recording off: the same fight, put back by a few
// field writes before each click.
void BM_RulesClickWithCombat(benchmark::State& state) {
    CRecordingWindow window;
    CBattleGame game(window);
    window.Attach(game);
    window.StartGame();
    window.recording = false;
    window.Choose(Side::Blue, 7);
    for (auto _ : state) {
        game.m_redToMove = false;
        SetUpFight(game);
        game.FindShip(Side::Blue, 7)->damage = 0;
        game.FindShip(Side::Red, 1)->damage = 0;
        game.OnLButtonDown(0, kFightX, kFightY);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["clicks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesClickWithCombat);

// A click that is no move: the square test refuses it.
void BM_RulesClickRefused(benchmark::State& state) {
    CRecordingWindow window;
    CBattleGame game(window);
    window.Attach(game);
    window.StartGame();
    window.recording = false;
    for (auto _ : state) game.OnLButtonDown(0, 300, 20);
    state.counters["clicks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesClickRefused);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Apply3dControlsLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
