// The drawing calls of the dialog layer: device contexts, bitmaps and brushes on QPainter/QPixmap.
//
// Implemented: CPaintDC (a QPainter on the window while it is being painted; otherwise only the
// reference for compatible DCs), memory CDCs made with CreateCompatibleDC that hold one selected
// picture, BitBlt (SRCCOPY only; the part of the copy beyond the picture is black),
// FillSolidRect, FrameRect (a 1-pixel border inside the rectangle), SetTextColor, SetBkMode
// (transparent text only), TextOut (top-left at the point; plain or prepared text), DrawIcon,
// RectVisible (against the parts of the window a paint repaints), CBitmap::LoadBitmap from the
// embedded pictures (:/res/bitmaps/<id>.bmp and the art drawn for denser screens beside it),
// CBrush::CreateSolidBrush, CGdiObject::DeleteObject,
// GetSystemMetrics (the icon size only). Not implemented: raster operations other than a plain
// copy, pens, selecting a font (a DC writes in its own default font, whatever the window's
// font), regions, palettes, mapping modes, opaque text backgrounds, selecting anything but a
// bitmap into a DC.
//
// A copy keeps its logical rectangle at every device pixel ratio, and fills it from the picture
// drawn for that ratio: the bitmap at 1, the art drawn at 2x or 3x on denser screens (scaled once
// for ratios between), so sprites are as sharp as the text. Where no art was drawn a bitmap pixel
// becomes a block of device pixels (nearest neighbour). Text is drawn at the device's own
// resolution and never smoothed: its letters are solid, every pixel exactly the text colour.
// Where logical pixels do not fall on whole device pixels (a fractional ratio), pictures and
// prepared texts are copied onto whole device pixels from the device pixel their corner rounds
// to, so that a paint of part of the window draws there exactly what a paint of all of it does.
#pragma once

#include <memory>
#include <vector>

#include "platform/types.h"

class QColor;
class QFont;
class QPainter;
class QPixmap;
class QRect;
class CWnd;
class ScaledPicture;

inline constexpr UINT SRCCOPY = 0x00CC0020;
inline constexpr int TRANSPARENT = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

int GetSystemMetrics(int index);

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    // Releases what the object holds; a DC that has the picture selected keeps its own share.
    virtual BOOL DeleteObject() = 0;
};

class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;

    // Loads picture `id` of the program's resources and makes it display-ready, once per load;
    // FALSE when the picture is missing or unreadable (the bitmap then stays empty).
    BOOL LoadBitmap(UINT id);
    BOOL DeleteObject() override;

    bool IsNull() const noexcept { return m_picture == nullptr; }
    // The bitmap as loaded, one picture pixel per logical pixel (empty when none is loaded).
    const QPixmap& GetPixmap() const noexcept;
    // The picture at every pixel ratio; shared with the DCs it is selected into.
    const std::shared_ptr<ScaledPicture>& GetPicture() const noexcept { return m_picture; }

private:
    std::shared_ptr<ScaledPicture> m_picture;
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject() override;

    bool IsNull() const noexcept { return !m_valid; }
    QColor GetColor() const;

private:
    COLORREF m_color = 0;
    bool m_valid = false;
};

// A DC's default font: what TextOut writes in until a font is selected (never, here).
QFont DefaultDCFont();

// What drawing on a painter needs to know of it, read once for each painter a DC is given: the
// device pixel ratio it draws at, whether whole logical pixels fall on whole device pixels, and
// the resolution that point sizes turn into pixels at.
struct PaintGeometry {
    double ratio = 1;
    bool whole = true;
    int dpiX = 96;
    int dpiY = 96;
};

// A text laid out once and drawn many times: the board's words and names never change. The
// first draw in a colour, font and pixel ratio renders the text into an image of its own; every
// later draw is one copy instead of a glyph-by-glyph layout and blend: of the letters alone,
// as a mask filled in the colour, where they are solid (as the DC's font draws them). The image
// is never larger than the surface of that first draw (a text that would be is drawn straight
// each time), and a font that lacks the text's letters or gives it no sane size draws nothing,
// with one warning on stderr in the whole run.
class CDC;

class CPreparedText {
public:
    CPreparedText();
    // The text in UTF-8.
    explicit CPreparedText(const char* text);
    CPreparedText(CPreparedText&&) noexcept;
    CPreparedText& operator=(CPreparedText&&) noexcept;
    ~CPreparedText();

private:
    friend class CDC;
    struct Prepared;

    // Draws with the text's top-left at (x, y) in the DC's font and text colour, as TextOut does;
    // the DC has a painter.
    void Draw(CDC& dc, int x, int y) const;

    // The text and, as a cache rather than state, its renderings in a couple of colours.
    std::unique_ptr<Prepared> m_prepared;
};

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Makes this a memory DC like `reference` (may be null); it draws nothing until a bitmap is
    // selected into it. A DC that already exists is deleted first.
    BOOL CreateCompatibleDC(CDC* reference);
    // Releases the memory DC and its picture; FALSE when there was none.
    BOOL DeleteDC();
    // Keeps the bitmap's picture in this memory DC and returns the bitmap selected before (or
    // nullptr). A null bitmap selects nothing.
    CBitmap* SelectObject(CBitmap* bitmap);

    // Copies a width x height rectangle of the source DC's picture from (xSrc, ySrc) to (x, y).
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, UINT rop);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FrameRect(const CRect& rect, CBrush* brush);
    COLORREF SetTextColor(COLORREF color);
    // Text never fills a background (opaque backgrounds are not implemented), so the one mode
    // there is, and so the previous one, is TRANSPARENT.
    int SetBkMode(int /*mode*/) { return TRANSPARENT; }
    // The text in UTF-8.
    BOOL TextOut(int x, int y, const char* text);
    BOOL TextOut(int x, int y, const CPreparedText& text);
    // The advance and line height of a text (UTF-8) as TextOut writes it in this DC's font; a
    // letter's ink may reach a pixel past them. Needs no painter.
    CSize GetTextExtent(const char* text);
    BOOL DrawIcon(int x, int y, HICON icon);
    // Whether any of the rectangle lies where this DC draws: for a paint's DC, the parts of the
    // window being painted; for any other DC, everywhere.
    BOOL RectVisible(const CRect& rect) const;

    // True while the DC exists: a memory DC not yet deleted, or a DC with a painter.
    bool HasDC() const noexcept { return m_memory || m_painter != nullptr; }
    bool IsMemoryDC() const noexcept { return m_memory; }
    // The bitmap of the picture a memory DC holds; null when none is selected.
    const QPixmap& GetPixmap() const noexcept;

    // Test and benchmark seam: draw on a painter owned by the caller (e.g. on a QImage).
    void AttachPainter(QPainter* painter) noexcept;
    void DetachPainter() noexcept { AttachPainter(nullptr); }

    // Memory DCs alive in the process: a rebuilt sprite set must not add to them.
    static int LiveMemoryDCs() noexcept;

protected:
    QPainter* m_painter = nullptr;
    const std::vector<CRect>* m_visible = nullptr;  // nullptr: no limit

private:
    friend class CPreparedText;

    void ApplyTextState();
    const QFont& Font();
    // The painter's geometry, read at the first call that needs it after the painter was given.
    const PaintGeometry& Geometry();
    // Whether anything drawn on `r` (with a pixel to spare, for the device pixels a fractional
    // ratio rounds to) could show where this DC draws.
    bool MayShow(const QRect& r) const;

    std::unique_ptr<QFont> m_font;                   // DefaultDCFont(), once text is drawn
    std::shared_ptr<const ScaledPicture> m_picture;  // null when no bitmap is selected
    CBitmap* m_selected = nullptr;
    bool m_memory = false;
    bool m_textStateCurrent = false;  // the painter already has m_textColor and m_font
    bool m_geometryCurrent = false;   // m_geometry is the painter's
    PaintGeometry m_geometry;
    COLORREF m_textColor = RGB(0, 0, 0);
};

// The DC of a window's paint: draws on the window only while the window is being painted.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

private:
    std::unique_ptr<QPainter> m_own;
};
