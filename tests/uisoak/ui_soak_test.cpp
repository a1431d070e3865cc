// The real main dialog played at random with real mouse and key events: the game's invariants on
// the controls after every step, endings answered with a fresh dialog, boxes closed at awkward
// moments, and a thousand new games that leave the sprite surfaces and the heap where they were.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "game/roster.h"
#include "platform/menu.h"
#include "platform/winapp.h"
#include "res/resource.h"
#include "support/dialog_driver.h"
#include "support/self_play.h"
#include "ui/battle_dlg.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ASAN 1
#endif
#endif
#ifdef ORVANE_ASAN
// The sanitizers' allocator interface; g++ ships the library without its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Heap bytes in use: the sanitizer's allocator when it owns the heap, glibc's otherwise.
std::size_t HeapInUse() {
#ifdef ORVANE_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

constexpr int kTroopControls[] = {IDC_TROOPS, IDC_TROOPS_LABEL, IDC_TROOP_EXPERIENCE,
                                  IDC_TROOP_EXPERIENCE_LABEL};

// The main dialog with its clicks, board keys, list choices and File > New observed on their way
// in, so the soak knows whose ship the panel must show and can check that a refused click (or a
// key that made no move) changed nothing.
class SoakDlg : public CTestBattleDlg {
public:
    static const MessageMap* GetThisMessageMap() {
        static constexpr MessageEntry kEntries[] = {
            MapLButtonDown<&SoakDlg::OnClickObserved>(),
            MapKeyDown<&SoakDlg::OnKeyObserved>(),
            MapNotify<&SoakDlg::OnBlueChoiceObserved>(CBN_SELCHANGE, IDC_BLUE_LIST),
            MapNotify<&SoakDlg::OnRedChoiceObserved>(CBN_SELCHANGE, IDC_RED_LIST),
            MapCommand<&SoakDlg::OnFileNewObserved>(ID_FILE_NEW),
        };
        static constexpr MessageMap kMap{&CBattleDlg::GetThisMessageMap, kEntries};
        return &kMap;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    int KiaEntries() {
        int n = 0;
        for (const Side side : {Side::Blue, Side::Red})
            for (int i = 0; i < Combo(side)->count(); ++i)
                n += Combo(side)->itemText(i).endsWith(QLatin1String(" (KIA)"));
        return n;
    }

    // The side whose selected ship the panel shows: the last list refreshed. A new game ends by
    // refreshing Red; a move ends by refreshing the side to move next; a choice its own list.
    Side panelSide = Side::Red;
    int clicks = 0;
    int moves = 0;
    std::string fault;  // the first broken rule seen inside a handler

private:
    void OnClickObserved(UINT flags, CPoint point) {
        ++clicks;
        Observe([&] { OnLButtonDown(flags, point); },
                "a refused click at " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    // A key on the board may commit the move at the target, the very move of a click there.
    BOOL OnKeyObserved(UINT key, UINT flags) {
        BOOL taken = FALSE;
        Observe([&] { taken = OnKeyDown(key, flags); }, "the key " + std::to_string(key));
        return taken;
    }
    // A move passes the turn; anything else leaves the game as it was.
    template <typename Handler>
    void Observe(Handler handler, const std::string& what) {
        const std::array<CShip, kShipCount> before = Ships();
        const std::array<QString, kShipCount> entriesBefore = EntryTexts();
        const bool redBefore = Game().m_redToMove;
        handler();
        if (Game().m_redToMove != redBefore) {
            ++moves;
            panelSide = Game().SideToMove();
        } else if (!HasEnded() && fault.empty() &&
                   (Ships() != before || EntryTexts() != entriesBefore)) {
            fault = what + " changed the game";
        }
    }
    void OnBlueChoiceObserved() {
        OnSelchangeBlueList();
        panelSide = Side::Blue;
    }
    void OnRedChoiceObserved() {
        OnSelchangeRedList();
        panelSide = Side::Red;
    }
    void OnFileNewObserved() {
        OnFileNew();
        panelSide = Side::Red;
    }

    std::array<CShip, kShipCount> Ships() const {
        std::array<CShip, kShipCount> out;
        for (std::size_t i = 0; i < kShipCount; ++i) out[i] = Game().Ship(Roster()[i]);
        return out;
    }
    std::array<QString, kShipCount> EntryTexts() {
        std::array<QString, kShipCount> out;
        for (std::size_t i = 0; i < kShipCount; ++i) {
            const RosterRow& row = Roster()[i];
            out[i] = Combo(row.side)->itemText(row.index);
        }
        return out;
    }
};

// What a real list shows, as the invariants read it.
CRecordingWindow::List ReadList(SoakDlg& dlg, Side side) {
    CRecordingWindow::List list;
    QComboBox* combo = dlg.Combo(side);
    for (int i = 0; i < combo->count(); ++i)
        list.entries.push_back(combo->itemText(i).toStdString());
    list.selection = dlg.List(side).GetCurSel();
    list.enabled = dlg.List(side).IsWindowEnabled();
    return list;
}

// The game's invariants, read from the real controls, and the panel showing the ship it should;
// the first broken one, or an empty string.
std::string CheckWindowInvariants(SoakDlg& dlg) {
    if (!dlg.fault.empty()) return dlg.fault;
    const std::string broken =
        CheckGameInvariants(dlg.Game(), ReadList(dlg, Side::Blue), ReadList(dlg, Side::Red));
    if (!broken.empty()) return broken;
    const Side shown = dlg.panelSide;
    const RosterRow* row = FindRow(shown, dlg.List(shown).GetCurSel());
    if (!row) return "the panel's list has no selection";
    const CShip& ship = dlg.Game().Ship(*row);
    const std::string who = std::string(" for ") + row->name;
    if (dlg.Text(IDC_TYPE) != QLatin1String(TypeText(row->type))) return "panel type" + who;
    if (dlg.Text(IDC_DAMAGE) != QString::number(ship.damage)) return "panel damage" + who;
    if (dlg.Text(IDC_EXPERIENCE) != QString::number(ship.experience))
        return "panel experience" + who;
    if (dlg.Text(IDC_MORALE) != QString::number(ship.morale)) return "panel morale" + who;
    const bool carrier = IsTroopCarrier(row->type);
    for (int id : kTroopControls)
        if (dlg.Shown(id) != carrier) return "troop controls" + who;
    if (carrier && (dlg.Text(IDC_TROOPS) != QString::number(ship.troops) ||
                    dlg.Text(IDC_TROOP_EXPERIENCE) != QString::number(ship.troopExperience)))
        return "panel troops" + who;
    return {};
}

// Real input through the window system: hit-testing, modality and double clicks are Qt's own.
void MouseOn(QWidget* widget, QPoint at, bool doubleClick = false) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint p = widget->mapTo(top, at);
    if (doubleClick) {
        QTest::mouseDClick(window, Qt::LeftButton, {}, p);
    } else {
        QTest::mouseClick(window, Qt::LeftButton, {}, p);
    }
}

void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    if (QWidget* focus = QApplication::focusWidget()) {
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        QCoreApplication::processEvents();
    }
}

QAction* MenuAction(QMenuBar* bar, UINT command) {
    for (QAction* popup : bar->actions())
        for (QAction* action : popup->menu()->actions())
            if (action->data().toUInt() == command) return action;
    return nullptr;
}

// One hot-seat evening on the real window: the players do anything the mouse and the keyboard
// allow, and every way out is followed by a fresh start of the program.
class WindowPlayer {
public:
    explicit WindowPlayer(std::uint64_t seed) : m_choices(seed) {
        CWnd::SetMessageBoxResponder([this](const CString&, const CString&, UINT) {
            ++wins;
            return m_choices.Next(2) == 0 ? IDYES : IDNO;
        });
        Start();
    }
    ~WindowPlayer() {
        CWnd::SetMessageBoxResponder({});
        m_dlg->DestroyWindow();
    }

    // One step; returns the first broken invariant, or an empty string.
    std::string Step() {
        const std::uint32_t roll = m_choices.Next(1000);
        if (roll < 380) {
            MouseOn(m_dlg->GetClientWidget(), AimedPoint());
        } else if (roll < 430) {
            MouseOn(m_dlg->GetClientWidget(), AimedPoint(), true);
        } else if (roll < 530) {
            // Anywhere on the client area, the panel's controls included.
            MouseOn(m_dlg->GetClientWidget(), QPoint(Pick(m_dlg->GetClientWidget()->width()),
                                                Pick(m_dlg->GetClientWidget()->height())));
        } else if (roll < 570) {
            // Just beside and below the field.
            const QSize client = m_dlg->GetClientWidget()->size();
            MouseOn(m_dlg->GetClientWidget(),
                    m_choices.Next(2)
                        ? QPoint(kBoardWidth - 5 + Pick(20), Pick(client.height()))
                        : QPoint(Pick(client.width()), client.height() - 1 - Pick(10)));
        } else if (roll < 720) {
            ChooseWithKeys();
        } else if (roll < 760) {
            ChooseWithMouse();
        } else if (roll < 900) {
            PressAnyKey();
        } else if (roll < 940) {
            FileNew();
        } else if (roll < 965) {
            MinimiseAndRestore();
        } else if (roll < 967) {
            // The close box, as the desktop asks for it.
            m_dlg->GetQDialog()->windowHandle()->close();
            QCoreApplication::processEvents();
        } else {
            // Let the window paint whatever is due.
            QCoreApplication::processEvents();
        }
        mostKilled = std::max(mostKilled, m_dlg->KiaEntries());
        if (m_dlg->HasEnded()) {
            ++endings;
            m_clicks += m_dlg->clicks;
            m_moves += m_dlg->moves;
            m_dlg->DestroyWindow();
            Start();
            return {};
        }
        return CheckWindowInvariants(*m_dlg);
    }

    int Clicks() const { return m_clicks + m_dlg->clicks; }
    int Moves() const { return m_moves + m_dlg->moves; }
    int endings = 0;
    int wins = 0;
    int mostKilled = 0;  // the most "(KIA)" entries seen at once

private:
    void Start() {
        m_dlg = std::make_unique<SoakDlg>();
        CreateActive(*m_dlg);
    }

    int Pick(int bound) {
        return static_cast<int>(m_choices.Next(static_cast<std::uint32_t>(bound)));
    }

    // A point in or just around the selected ship's square: towards the nearest enemy, towards
    // the enemy base, or anywhere, kept to the client area that real input can reach.
    QPoint AimedPoint() {
        const Side side = m_dlg->Game().SideToMove();
        const CShip* ship = m_dlg->Game().FindShip(side, m_dlg->List(side).GetCurSel());
        const QSize client = m_dlg->GetClientWidget()->size();
        if (!ship) return QPoint(Pick(client.width()), Pick(client.height()));
        const int r = ship->moveRange;
        int x = ship->x - r - 1 + Pick(2 * r + 3);
        int y = ship->y - r - 1 + Pick(2 * r + 3);
        // Mostly after the nearest enemy, so that fights and kills come often.
        const std::uint32_t aim = m_choices.Next(4);
        if (aim < 3) {
            const GameRect& base = side == Side::Blue ? kRedBase : kBlueBase;
            int tx = (base.left + base.right) / 2;
            int ty = (base.top + base.bottom) / 2;
            if (aim < 2) {
                int best = -1;
                for (const RosterRow& row : SideRoster(Enemy(side))) {
                    const CShip& e = m_dlg->Game().Ship(row);
                    const int d = std::max(std::abs(e.x - ship->x), std::abs(e.y - ship->y));
                    if (!IsDestroyed(e.damage) && (best < 0 || d < best)) {
                        best = d;
                        tx = e.x;
                        ty = e.y;
                    }
                }
            }
            x = std::clamp(tx + Pick(11) - 5, ship->x - r, ship->x + r);
            y = std::clamp(ty + Pick(11) - 5, ship->y - r, ship->y + r);
        }
        return QPoint(std::clamp(x, 0, client.width() - 1), std::clamp(y, 0, client.height() - 1));
    }

    // The player tabs or clicks into a list and walks it with the keys, open or closed.
    void ChooseWithKeys() {
        const Side side =
            m_choices.Next(4) == 0 ? Enemy(m_dlg->Game().SideToMove()) : m_dlg->Game().SideToMove();
        m_dlg->Combo(side)->setFocus();
        static constexpr int kWalk[] = {Qt::Key_Down, Qt::Key_Up,       Qt::Key_Home,
                                        Qt::Key_End,  Qt::Key_PageDown, Qt::Key_PageUp};
        const bool open = m_choices.Next(3) == 0;
        if (open) Key(Qt::Key_Down, Qt::AltModifier);
        for (int n = 1 + Pick(3); n > 0; --n) Key(kWalk[Pick(std::size(kWalk))]);
        // Enter takes the entry, Esc keeps the old one; neither reaches the dialog.
        if (QApplication::activePopupWidget())
            Key(m_choices.Next(3) ? Qt::Key_Return : Qt::Key_Escape);
    }

    // Click the list open, then click an entry once the list takes clicks.
    void ChooseWithMouse() {
        const Side side = m_dlg->Game().SideToMove();
        QComboBox* combo = m_dlg->Combo(side);
        MouseOn(combo, combo->rect().center());
        QAbstractItemView* view = combo->view();
        if (!view->isVisible()) return;
        WaitOutTheOpeningClick();
        const QRect item = view->visualRect(view->model()->index(Pick(combo->count()), 0));
        if (item.isValid()) {
            MouseOn(view->viewport(), item.center());
        } else {
            Key(Qt::Key_Escape);
        }
    }

    void PressAnyKey() {
        static constexpr int kKeys[] = {
            Qt::Key_Down, Qt::Key_Up,  Qt::Key_Left,    Qt::Key_Right,  Qt::Key_Home,
            Qt::Key_End,  Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Space,  Qt::Key_F4,
            Qt::Key_H,    Qt::Key_E,   Qt::Key_U,       Qt::Key_Delete,
        };
        // Enter and Esc end the game unless a list is open: rarer, so that games get played.
        static constexpr int kEndingKeys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
        const int key = m_choices.Next(20) == 0 ? kEndingKeys[Pick(std::size(kEndingKeys))]
                                                : kKeys[Pick(std::size(kKeys))];
        Key(key, m_choices.Next(8) == 0 ? Qt::AltModifier : Qt::NoModifier);
        // A list opened by the key closes again now and then, as players do.
        if (QApplication::activePopupWidget() && m_choices.Next(2)) Key(Qt::Key_Escape);
    }

    void FileNew() {
        auto* bar = static_cast<QMenuBar*>(m_dlg->GetMenuBarWidget());
        if (m_choices.Next(3) == 0) {
            // Through the menu bar with the mouse.
            QAction* file = bar->actions().at(0);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
            QMenu* menu = file->menu();
            if (menu->isVisible())
                QTest::mouseClick(menu, Qt::LeftButton, {},
                                  menu->actionGeometry(MenuAction(bar, ID_FILE_NEW)).center());
        } else {
            MenuAction(bar, ID_FILE_NEW)->trigger();
        }
        QCoreApplication::processEvents();
    }

    // Minimize from the system menu, paint while iconic, then the desktop restores the window.
    void MinimiseAndRestore() {
        QMenu* menu = m_dlg->GetSystemMenu(FALSE)->GetQMenu();
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == SC_MINIMIZE) action->trigger();
        QCoreApplication::processEvents();
        m_dlg->GetClientWidget()->repaint();
        m_dlg->GetQDialog()->showNormal();
        m_dlg->GetQDialog()->activateWindow();
        QCoreApplication::processEvents();
    }

    CSeededChoices m_choices;
    std::unique_ptr<SoakDlg> m_dlg;
    int m_clicks = 0;  // of the dialogs that have ended
    int m_moves = 0;
};

TEST(WindowSoak, RandomPlayKeepsTheInvariantsOnTheRealControls) {
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        WindowPlayer player(seed);
        for (int step = 0; step < 1500; ++step) ASSERT_EQ(player.Step(), "") << "step " << step;
        // The run played the game, not only the menus: moves, refusals, wins and endings.
        EXPECT_GT(player.Moves(), 0);
        EXPECT_GT(player.Clicks(), player.Moves());
        EXPECT_GT(player.wins, 0);
        EXPECT_GT(player.endings, 0);
        EXPECT_GE(player.mostKilled, 3);
    }
}

QWidget* ActiveBox(QWidget* mainWindow) {
    QWidget* box = QApplication::activeModalWidget();
    return box != mainWindow ? box : nullptr;
}

// The program's own modal loop, with a real box opened from it: the players close things while
// the box is up. QWindow::close() gets past the box's modality, which the desktop's close box
// does not, so the main window's close is tried at its worst.
TEST(WindowSoak, ClosingThingsWhileABoxIsOpenEndsCleanly) {
    struct Case {
        const char* what;
        bool win;  // the box is "Play again?"; otherwise About
        std::function<void(SoakDlg&, QWidget*)> during;
        int result;
    };
    const auto button = [](QWidget* box, QMessageBox::StandardButton which) {
        return static_cast<QMessageBox*>(box)->button(which);
    };
    const Case cases[] = {
        {"the main window closes under the question, then Yes", true,
         [&](SoakDlg& dlg, QWidget* box) {
             dlg.GetQDialog()->windowHandle()->close();
             QTest::mouseClick(button(box, QMessageBox::Yes), Qt::LeftButton);
         },
         IDCANCEL},
        {"Esc does not dismiss the question; No ends the game", true,
         [&](SoakDlg&, QWidget* box) {
             QTest::keyClick(box, Qt::Key_Escape);
             EXPECT_TRUE(box->isVisible());
             QTest::mouseClick(button(box, QMessageBox::No), Qt::LeftButton);
         },
         IDOK},
        {"the desktop's close does not dismiss the question; No ends the game", true,
         [&](SoakDlg&, QWidget* box) {
             box->windowHandle()->close();
             EXPECT_TRUE(box->isVisible());
             QTest::mouseClick(button(box, QMessageBox::No), Qt::LeftButton);
         },
         IDOK},
        {"minimised, restored and closed under About", false,
         [](SoakDlg& dlg, QWidget* box) {
             dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
             QCoreApplication::processEvents();
             dlg.GetQDialog()->showNormal();
             dlg.GetQDialog()->windowHandle()->close();
             QTest::keyClick(box, Qt::Key_Escape);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoakDlg dlg;
        bool seen = false;
        QObject context;
        QTimer::singleShot(0, &context, [&] {
            QTimer::singleShot(0, dlg.GetQDialog(), [&] {
                QWidget* box = ActiveBox(dlg.GetQDialog());
                ASSERT_NE(box, nullptr);
                seen = true;
                c.during(dlg, box);
            });
            if (c.win) {
                // Hammer steps into the Red base with nobody in reach.
                CShip& hammer = dlg.Game().Ship(*FindRow(Side::Blue, 0));
                hammer.x = 460;
                hammer.y = 510;
                MouseOn(dlg.GetClientWidget(), QPoint(460, 560));
            } else {
                MenuAction(static_cast<QMenuBar*>(dlg.GetMenuBarWidget()), ID_APP_ABOUT)->trigger();
            }
            if (!dlg.HasEnded()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_TRUE(seen);
        EXPECT_EQ(dlg.fault, "");
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
    }
}

TEST(WindowSoak, AThousandNewGamesKeepTwentySurfacesAndTheHeapFlat) {
    SoakDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QAction* fileNew = MenuAction(static_cast<QMenuBar*>(dlg.GetMenuBarWidget()), ID_FILE_NEW);
    const auto newGames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // A move first, so that every new game has something to undo.
            MouseOn(dlg.GetClientWidget(), QPoint(60 + i % 2, 20));
            fileNew->trigger();
            QCoreApplication::processEvents();
        }
    };
    newGames(50);  // caches of fonts, glyphs and styles fill up here
    const int surfaces = CDC::LiveMemoryDCs();
    const std::size_t heap = HeapInUse();
    for (int round = 0; round < 10; ++round) {
        newGames(100);
        ASSERT_EQ(CDC::LiveMemoryDCs(), surfaces) << "round " << round;
    }
    EXPECT_EQ(surfaces, 20);
    const std::size_t after = HeapInUse();
    // Twenty sprites kept by every game would be megabytes; a few bytes a game is 64 KiB.
    const std::size_t tolerance = 64 * 1024;
    EXPECT_LE(after, heap + tolerance) << "heap grew from " << heap << " to " << after;
    EXPECT_EQ(CheckWindowInvariants(dlg), "");
    dlg.DestroyWindow();
}

}  // namespace
