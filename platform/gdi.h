// The drawing calls of the dialog layer: device contexts, bitmaps and brushes on QPainter/QPixmap.
//
// Implemented: CPaintDC (a QPainter on the window during its paint), memory CDCs made with
// CreateCompatibleDC holding one selected picture, BitBlt (SRCCOPY only), FillSolidRect,
// FrameRect, SetTextColor, SetBkMode (TRANSPARENT only), TextOut (plain and prepared text),
// DrawIcon, CBitmap::LoadBitmap from the embedded pictures, CBrush::CreateSolidBrush,
// CGdiObject::DeleteObject, GetSystemMetrics (icon size only).
// Not implemented: raster operations other than a plain copy, pens, fonts, regions, palettes,
// mapping modes, opaque text backgrounds, selecting anything but a bitmap into a DC.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QStaticText>
#include <QString>

#include <memory>

#include "platform/types.h"

class QPainter;
class QWidget;
class CWnd;

inline constexpr UINT SRCCOPY = 0x00CC0020;
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

int GetSystemMetrics(int index);

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    virtual BOOL DeleteObject() = 0;
};

class CBitmap : public CGdiObject {
public:
    // Loads picture `id` of the program's resources and makes it display-ready once; FALSE when
    // the picture is missing or unreadable (the bitmap then stays empty).
    BOOL LoadBitmap(UINT id);
    BOOL DeleteObject() override;

    bool IsNull() const noexcept { return m_pixmap.isNull(); }
    const QPixmap& GetPixmap() const noexcept { return m_pixmap; }

private:
    QPixmap m_pixmap;
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject() override;

    bool IsNull() const noexcept { return !m_valid; }
    QColor GetColor() const noexcept { return m_color; }

private:
    QColor m_color;
    bool m_valid = false;
};

// Text laid out once and drawn many times; names and labels of the board never change.
class CPreparedText {
public:
    CPreparedText() = default;
    explicit CPreparedText(const QString& text);

    const QStaticText& GetStaticText() const noexcept { return m_text; }
    const QString& GetText() const noexcept { return m_string; }

private:
    QString m_string;
    QStaticText m_text;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // A memory DC like `reference`; it draws nothing until a bitmap is selected into it.
    BOOL CreateCompatibleDC(CDC* reference);
    BOOL DeleteDC();
    // Keeps the bitmap's picture in this DC; returns the previously selected bitmap (or nullptr).
    CBitmap* SelectObject(CBitmap* bitmap);

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, UINT rop);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FrameRect(const CRect& rect, CBrush* brush);
    COLORREF SetTextColor(COLORREF color);
    int SetBkMode(int mode);
    BOOL TextOut(int x, int y, const QString& text);
    BOOL TextOut(int x, int y, const CPreparedText& text);
    BOOL DrawIcon(int x, int y, HICON icon);

    // True for a memory DC created and not yet deleted.
    bool IsMemoryDC() const noexcept { return m_memory; }
    // The picture a memory DC holds; null when none is selected.
    const QPixmap& GetPixmap() const noexcept { return m_pixmap; }

    // Test and benchmark seam: draw on a painter owned by the caller (e.g. on a QImage).
    void AttachPainter(QPainter* painter) noexcept { m_painter = painter; }
    void DetachPainter() noexcept { m_painter = nullptr; }
    QPainter* GetPainter() const noexcept { return m_painter; }

protected:
    QPainter* m_painter = nullptr;

private:
    QPixmap m_pixmap;
    CBitmap* m_selected = nullptr;
    bool m_memory = false;
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_bkMode = OPAQUE;
};

// The DC of a window's paint: draws on the window only while the window is being painted.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

private:
    std::unique_ptr<QPainter> m_own;
};
