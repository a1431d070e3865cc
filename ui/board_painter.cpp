// The board: the black field, the bases and repair stations, and every ship afloat; and what of
// it a panel refresh repaints.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "game/battle_game.h"
#include "game/board.h"
#include "game/int32.h"
#include "game/roster.h"
#include "platform/gdi.h"
#include "ui/battle_dlg.h"

namespace {

constexpr COLORREF kFieldColour = RGB(0, 0, 0);
constexpr COLORREF kTextColour = RGB(255, 0, 0);
constexpr COLORREF kFrameColour = RGB(255, 120, 0);
constexpr COLORREF kSelectionColour = RGB(255, 255, 0);
// The keyboard's target: a colour of its own, neither the selection's nor the frames'. Each of
// its lines has a dark line beside it, so that on any picture one of the two stands out: the
// cyan on the dark field and ships, the dark on the light and teal ones.
constexpr COLORREF kTargetColour = RGB(0, 255, 255);
constexpr COLORREF kTargetEdgeColour = RGB(0, 0, 0);
// While the board has the keyboard, its edge shows it as a list's focus frame does: a band of
// the target's colour round the board, dark on its inner side.
constexpr int kFocusBand = 2;

// A ship may have wandered anywhere in the int range; its picture and name stay where the sum
// says as far as an int can hold it, and never wrap round to the other side of the board.
int Shifted(std::int32_t position, int offset) {
    return ClampToInt32(std::int64_t{position} + offset);
}

CRect ToCRect(const GameRect& r) {
    return CRect{r.left, r.top, r.right, r.bottom};
}

// The words and names never change, so each is prepared once and drawn as a ready image.
struct BoardTexts {
    std::array<std::array<CPreparedText, 2>, CBattleDlg::kStaticItemCount> words;
    std::array<CPreparedText, kShipCount> names;
};

const BoardTexts& PreparedTexts(std::span<const CBattleDlg::StaticItem> items,
                                std::span<const CBattleDlg::ShipSprite, kShipCount> ships) {
    static const BoardTexts texts = [items, ships] {
        BoardTexts t;
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t w = 0; w < items[i].words.size() && items[i].words[w].text; ++w)
                t.words[i][w] = CPreparedText(items[i].words[w].text);
        // The name is the ship's own, never its list entry, which may carry " (KIA)".
        for (std::size_t i = 0; i < ships.size(); ++i)
            if (const RosterRow* row = FindRow(ships[i].side, ships[i].index))
                t.names[i] = CPreparedText(row->name);
        return t;
    }();
    return texts;
}

}  // namespace

void CBattleDlg::OnPaint() {
    // Drawn in this order, so later items cover earlier ones: ships cover the static items, Red
    // ships cover Blue ones, a ship's square covers its picture and its name covers the square.
    const BoardTexts& texts = PreparedTexts(kStaticItems, kShipSprites);

    CPaintDC dc(this);
    CBrush frameBrush;
    CBrush squareBrush;
    frameBrush.CreateSolidBrush(kFrameColour);
    squareBrush.CreateSolidBrush(kSelectionColour);

    dc.FillSolidRect(0, 0, kBoardWidth, kBoardHeight, kFieldColour);
    dc.SetTextColor(kTextColour);
    dc.SetBkMode(TRANSPARENT);

    for (std::size_t i = 0; i < kStaticItemCount; ++i) {
        const StaticItem& item = kStaticItems[i];
        dc.BitBlt(item.picture.x, item.picture.y, item.size.width, item.size.height,
                  &StaticSurface(i), 0, 0, SRCCOPY);
        dc.FrameRect(ToCRect(item.frame), &frameBrush);
        for (std::size_t w = 0; w < item.words.size() && item.words[w].text; ++w)
            dc.TextOut(item.words[w].at.x, item.words[w].at.y, texts.words[i][w]);
    }

    // The ships in the order of their table: Blue in Blue list order, then Red in Red list order.
    // Only the side to move shows its choice: a square for the reach and a yellow name.
    const CShip* choice = ShownChoice();
    for (std::size_t i = 0; i < std::size(kShipSprites); ++i) {
        const ShipSprite& sprite = kShipSprites[i];
        const CShip* ship = m_game.FindShip(sprite.side, sprite.index);
        if (ship == nullptr || IsDestroyed(ship->damage)) continue;
        // A ship's picture and name lie inside its square: a repaint that misses the square
        // misses the ship.
        const CRect square = ToCRect(CBattleGame::MovementSquare(*ship));
        if (!dc.RectVisible(square)) continue;

        dc.BitBlt(Shifted(ship->x, sprite.picture.dx), Shifted(ship->y, sprite.picture.dy),
                  sprite.copy.width, sprite.copy.height, &ShipSurface(i), 0, 0, SRCCOPY);

        if (ship == choice) {
            dc.SetTextColor(kSelectionColour);
            dc.FrameRect(square, &squareBrush);
        }
        dc.TextOut(Shifted(ship->x, sprite.name.dx), Shifted(ship->y, sprite.name.dy),
                   texts.names[i]);
        dc.SetTextColor(kTextColour);
    }

    // Only the keyboard player sees the board's focus and where the keys point, on top of
    // everything.
    if (m_board.HasFocus()) {
        CBrush targetBrush;
        CBrush edgeBrush;
        targetBrush.CreateSolidBrush(kTargetColour);
        edgeBrush.CreateSolidBrush(kTargetEdgeColour);
        for (int i = 0; i <= kFocusBand; ++i) {
            const CRect line{i, i, kBoardWidth - i, kBoardHeight - i};
            dc.FrameRect(line, i < kFocusBand ? &targetBrush : &edgeBrush);
        }
        dc.FrameRect(m_keys.MarkRect(), &edgeBrush);
        dc.FrameRect(m_keys.TargetRect(), &targetBrush);
        const CPoint target = m_keys.Target();
        dc.FrameRect(CRect{target.x - 2, target.y - 2, target.x + 3, target.y + 3}, &edgeBrush);
        dc.FrameRect(CRect{target.x - 1, target.y - 1, target.x + 2, target.y + 2}, &targetBrush);
        targetBrush.DeleteObject();
        edgeBrush.DeleteObject();
    }

    if (IsIconic()) {
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Centred the same way even when the client area is smaller than the icon.
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        Default();
    }

    frameBrush.DeleteObject();
    squareBrush.DeleteObject();
}

std::array<CRect, 4> CBattleDlg::BoardFocusEdges() {
    constexpr int w = kFocusBand + 1;
    return {CRect{0, 0, kBoardWidth, w}, CRect{0, kBoardHeight - w, kBoardWidth, kBoardHeight},
            CRect{0, 0, w, kBoardHeight}, CRect{kBoardWidth - w, 0, kBoardWidth, kBoardHeight}};
}

const CShip* CBattleDlg::ShownChoice() {
    const Side side = m_game.SideToMove();
    const CShip* ship = m_game.FindShip(side, ListOf(side).GetCurSel());
    return ship != nullptr && !IsDestroyed(ship->damage) ? ship : nullptr;
}

const CRect& CBattleDlg::ShipReach() {
    if (m_shipReach) return *m_shipReach;
    // As the painter writes the names, with a pixel or two for ink past the letters' boxes.
    constexpr int kInk = 2;
    CDC measure;
    CRect reach{0, 0, 0, 0};
    for (const ShipSprite& sprite : kShipSprites) {
        const RosterRow* row = FindRow(sprite.side, sprite.index);
        const CSize name = measure.GetTextExtent(row ? row->name : "");
        reach.left = std::min({reach.left, sprite.picture.dx, sprite.name.dx});
        reach.top = std::min({reach.top, sprite.picture.dy, sprite.name.dy});
        reach.right = std::max(
            {reach.right, sprite.picture.dx + sprite.copy.width, sprite.name.dx + name.cx});
        reach.bottom = std::max(
            {reach.bottom, sprite.picture.dy + sprite.copy.height, sprite.name.dy + name.cy});
    }
    m_shipReach =
        CRect{reach.left - kInk, reach.top - kInk, reach.right + kInk, reach.bottom + kInk};
    return *m_shipReach;
}

void CBattleDlg::RepaintSquare(const GameRect& square) {
    const CRect whole = ToCRect(square);
    // A square near the right edge reaches over the panel, which the board leaves as it is but
    // for the square's frame and the picture and name of the ship at its centre, drawn past the
    // edge; the panel's controls repaint themselves. Any other ship there is as it was, or has a
    // square of its own repainted. Repainting only those keeps a move from erasing and redrawing
    // a stretch of the panel, whose controls the repaint would also have to go round.
    constexpr std::int64_t kNear = std::int64_t{1} << 20;
    if (whole.right <= kBoardWidth || whole.left < -kNear || whole.right > kNear ||
        whole.top < -kNear || whole.bottom > kNear) {
        InvalidateRect(&whole, TRUE);
        return;
    }
    const int edge = std::max(whole.left, kBoardWidth);
    if (whole.left < kBoardWidth) {
        const CRect board{whole.left, whole.top, kBoardWidth, whole.bottom};
        InvalidateRect(&board, TRUE);
    }
    // The frame's lines, with the pixels beside them that a fractional scale rounds them onto.
    constexpr int kLine = 3;
    const CRect lines[] = {
        {edge, whole.top, whole.right, whole.top + kLine},
        {edge, whole.bottom - kLine, whole.right, whole.bottom},
        {std::max(edge, whole.right - kLine), whole.top, whole.right, whole.bottom}};
    for (const CRect& line : lines) InvalidateRect(&line, TRUE);
    const int x = whole.left + whole.Width() / 2;
    const int y = whole.top + whole.Height() / 2;
    const CRect& reach = ShipReach();
    const CRect ship{std::max(edge, x + reach.left), std::max(whole.top, y + reach.top),
                     std::min(whole.right, x + reach.right),
                     std::min(whole.bottom, y + reach.bottom)};
    if (ship.left < ship.right && ship.top < ship.bottom) InvalidateRect(&ship, TRUE);
}

void CBattleDlg::RepaintBoardChanges() {
    // A move repaints the squares it leaves and enters, a new game the whole window, and the
    // panel's controls repaint themselves where their content changes. What a refresh brings to
    // the board besides: the choice of the side to move, framed where it was and where it is
    // now, and the ships destroyed (or repaired afloat again) since the last refresh. A ship's
    // picture and name lie inside its square, so repainting the square repaints the ship.
    RepaintSquare(m_shownChoice);
    const CShip* choice = ShownChoice();
    m_shownChoice = choice != nullptr ? CBattleGame::MovementSquare(*choice) : GameRect{};
    RepaintSquare(m_shownChoice);
    for (std::size_t i = 0; i < Roster().size(); ++i) {
        const CShip& ship = m_game.Ship(Roster()[i]);
        const bool afloat = !IsDestroyed(ship.damage);
        if (afloat != m_shownAfloat[i]) RepaintSquare(CBattleGame::MovementSquare(ship));
        m_shownAfloat[i] = afloat;
    }
}
