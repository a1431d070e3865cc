// A recording stand-in for the main window: keeps the two ship lists and logs what the rules do.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/battle_game.h"
#include "game/outcome.h"
#include "game/roster.h"
#include "game/window_ops.h"

// Plays the dialog's part for headless runs. The lists behave like the real combo boxes as far as
// the rules can see (a selection per list, entries replaced in place, an enabled flag); every call
// that has an effect is appended to `log` as a short line, in order. Queries (GetListSelection)
// are not logged: they change nothing, and a refused click must leave the log empty. What a move
// did (TellMove) is kept apart, in `told`, one outcome per click.
class CRecordingWindow : public CWindowOps {
public:
    struct List {
        std::vector<std::string> entries;
        std::int32_t selection = -1;
        bool enabled = false;
        bool operator==(const List&) const = default;
    };

    // The game is created with this window, so the link back is set afterwards.
    void Attach(CBattleGame& game) { m_game = &game; }

    // What the dialog's initialisation does: plain names, fresh fleets, entry 0 selected in both
    // lists, only Blue enabled. Logs nothing and clears the log, so a test starts from silence.
    void StartGame() {
        Reset();
        ClearRecords();
    }
    // Forgets what was recorded, as between the clicks of a benchmark.
    void ClearRecords() {
        log.clear();
        told.clear();
        toldAt.clear();
    }

    List& ListOf(Side side) { return m_lists[side == Side::Blue ? 0 : 1]; }
    const List& ListOf(Side side) const { return m_lists[side == Side::Blue ? 0 : 1]; }
    // The player picks an entry: not a call of the rules, so not logged.
    void Choose(Side side, std::int32_t index) { ListOf(side).selection = index; }

    // --- CWindowOps ---
    std::int32_t GetListSelection(Side side) override {
        return IsValidSide(side) ? ListOf(side).selection : -1;
    }
    void ReplaceListEntry(Side side, std::int32_t index, const char* text) override {
        Record("replace ", SideName(side), " ", index, " ", text);
        auto& entries = ListOf(side).entries;
        if (index >= 0 && static_cast<std::size_t>(index) < entries.size())
            entries[static_cast<std::size_t>(index)] = text;
    }
    void SelectListEntry(Side side, std::int32_t index) override {
        Record("select ", SideName(side), " ", index);
        ListOf(side).selection = index;
    }
    void EnableList(Side side, bool enable) override {
        Record(enable ? "enable " : "disable ", SideName(side));
        ListOf(side).enabled = enable;
    }
    void ShowSelectedShip(Side side) override { Record("refresh ", SideName(side)); }
    void WritePanelMembers() override { Record("write panel"); }
    void InvalidateBoardRect(const GameRect& r) override {
        Record("invalidate ", r.left, ",", r.top, ",", r.right, ",", r.bottom);
    }
    bool AskYesNo(const char* text, const char* caption) override {
        Record("ask ", text, " [", caption, "]");
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void NewGame() override {
        Record("new game");
        Reset();
    }
    void EndProgram() override { Record("end"); }
    void PassClickOn() override { Record("default click"); }
    void TellMove(const MoveOutcome& outcome) override {
        if (!recording) return;
        told.push_back(outcome);
        toldAt.push_back(log.size());
    }

    std::vector<std::string> log;
    std::vector<MoveOutcome> told;
    std::vector<std::size_t> toldAt;  // for each outcome told, how many log lines came before it
    bool recording = true;     // off for benchmarks: the lists still work, nothing is formatted
    std::deque<bool> answers;  // scripted answers to AskYesNo, front first; empty means No

private:
    static const char* SideName(Side side) {
        return side == Side::Blue ? "Blue" : side == Side::Red ? "Red" : "?";
    }

    static void Append(std::string& line, const char* text) { line += text; }
    static void Append(std::string& line, std::int32_t number) { line += std::to_string(number); }

    // Numbers are formatted here, after the check, so that switching recording off saves it all.
    template <typename... Parts>
    void Record(const Parts&... parts) {
        if (!recording) return;
        std::string line;
        (Append(line, parts), ...);
        log.push_back(std::move(line));
    }

    void Reset() {
        for (const Side side : {Side::Blue, Side::Red}) {
            List& list = ListOf(side);
            list.entries.clear();
            for (const RosterRow& row : SideRoster(side)) list.entries.emplace_back(row.name);
            list.selection = 0;
            list.enabled = side == Side::Blue;
        }
        if (m_game != nullptr) m_game->InitFleets();
    }

    CBattleGame* m_game = nullptr;
    std::array<List, 2> m_lists{};
};

// Everything a click may change in the rules and the window, to show that a refused one changes
// nothing at all.
struct CGameSnapshot {
    std::array<CShip, kShipCount> ships;
    std::int32_t boardingTroops = 0;
    std::int32_t attackerDamage = 0;
    bool redToMove = false;
    std::array<CRecordingWindow::List, 2> lists;  // Blue, Red
    bool operator==(const CGameSnapshot&) const = default;

    static CGameSnapshot Take(const CBattleGame& game, const CRecordingWindow& window) {
        CGameSnapshot s;
        for (std::size_t i = 0; i < kShipCount; ++i) s.ships[i] = game.Ship(Roster()[i]);
        s.boardingTroops = game.m_boardingTroops;
        s.attackerDamage = game.m_attackerDamage;
        s.redToMove = game.m_redToMove;
        s.lists = {window.ListOf(Side::Blue), window.ListOf(Side::Red)};
        return s;
    }
};
