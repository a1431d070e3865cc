// The drawing calls of the dialog layer on QPainter and QPixmap.
#include "platform/gdi.h"

#include <QPainter>

#include "platform/wnd.h"

int GetSystemMetrics(int index) { return index == SM_CXICON || index == SM_CYICON ? 32 : 0; }

BOOL CBitmap::LoadBitmap(UINT) { return FALSE; }
BOOL CBitmap::DeleteObject() { m_pixmap = QPixmap(); return TRUE; }

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_color = QColor(GetRValue(color), GetGValue(color), GetBValue(color));
    m_valid = true;
    return TRUE;
}
BOOL CBrush::DeleteObject() { m_valid = false; return TRUE; }

CPreparedText::CPreparedText(const QString& text) : m_string(text), m_text(text) {}

CDC::~CDC() = default;
BOOL CDC::CreateCompatibleDC(CDC*) { m_memory = true; return TRUE; }
BOOL CDC::DeleteDC() { m_memory = false; m_pixmap = QPixmap(); m_selected = nullptr; return TRUE; }
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* old = m_selected;
    m_selected = bitmap;
    m_pixmap = bitmap ? bitmap->GetPixmap() : QPixmap();
    return old;
}
BOOL CDC::BitBlt(int, int, int, int, CDC*, int, int, UINT) { return FALSE; }
void CDC::FillSolidRect(int, int, int, int, COLORREF) {}
void CDC::FillSolidRect(const CRect& r, COLORREF c) { FillSolidRect(r.left, r.top, r.Width(), r.Height(), c); }
void CDC::FrameRect(const CRect&, CBrush*) {}
COLORREF CDC::SetTextColor(COLORREF color) { COLORREF old = m_textColor; m_textColor = color; return old; }
int CDC::SetBkMode(int mode) { int old = m_bkMode; m_bkMode = mode; return old; }
BOOL CDC::TextOut(int, int, const QString&) { return FALSE; }
BOOL CDC::TextOut(int, int, const CPreparedText&) { return FALSE; }
BOOL CDC::DrawIcon(int, int, HICON) { return FALSE; }

CPaintDC::CPaintDC(CWnd*) {}
CPaintDC::~CPaintDC() = default;
