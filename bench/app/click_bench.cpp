// One click on the real window to the end of its repaint, against one full repaint of the same
// window alone, the two taking turns in every iteration. The rules' own share of the click is
// the rules benchmark's figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "fight.h"
#include "game/battle_game.h"
#include "game/outcome.h"
#include "platform/messages.h"
#include "interleaved_main.h"
#include "platform/winapp.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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
        dlg.SendDlgItemMessage(IDC_BLUE_LIST, CB_SETCURSEL, kFighterIndex);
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
    // What a reader hears of the same fight, told where the keyboard is: on the list that the
    // turn passes to (a click's case) or on the board (a key's). The rules run untimed; the
    // voice's work is timed where it happens, as the rules tell the outcome in the middle of the
    // move, and as the move ends.
    double Announce(bool onBoard) {
        if (onBoard) dlg.BoardFocus();
        dlg.told = Clock::duration::zero();
        dlg.Voice().MoveBegins();
        dlg.Game().OnLButtonDown(MK_LBUTTON, kFightX, kFightY);
        const auto start = Clock::now();
        dlg.Voice().MoveEnds();
        return std::chrono::duration<double>(Clock::now() - start + dlg.told).count();
    }

    // The dialog with its announcement of a move within reach, and the time its voice takes to
    // tell what the rules said.
    class Dialog : public CBattleDlg {
    public:
        CVoice& Voice() { return m_voice; }
        void BoardFocus() { m_board.SetFocus(); }
        Clock::duration told{};

    private:
        void TellMove(const MoveOutcome& outcome) override {
            const auto start = Clock::now();
            m_voice.Told(outcome);
            told += Clock::now() - start;
        }
    };
    Dialog dlg;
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
        if (!FightWentAsPlanned(w.dlg.Game())) {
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

// The work of telling readers what the click did (the words, and where they go), against the
// whole click, the two taking turns; with the keyboard on the Blue list (0) or on the board (1).
void BM_AnnouncementAgainstTheClick(benchmark::State& state) {
    Window w;
    const bool onBoard = state.range(0) != 0;
    std::vector<double> click;
    std::vector<double> announce;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        const double c = w.Click();
        state.PauseTiming();
        w.Reset();
        w.dlg.GetControlWidget(IDC_BLUE_LIST)->setFocus();
        state.ResumeTiming();
        const double a = w.Announce(onBoard);
        if (!FightWentAsPlanned(w.dlg.Game())) {
            state.SkipWithError("the move did not fight");
            return;
        }
        click.push_back(c);
        announce.push_back(a);
        state.SetIterationTime(a);
    }
    state.counters["click_us"] = Median(click) * 1e6;
    state.counters["announce_us"] = Median(announce) * 1e6;
    state.counters["share"] = Median(announce) / Median(click);
}
BENCHMARK(BM_AnnouncementAgainstTheClick)->Arg(0)->Arg(1)->Iterations(2000)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Apply3dControlsLook();
    // Each case's two figures already alternate; the repetitions show their spread.
    return RunInterleaved(argc, argv, 5);
}
