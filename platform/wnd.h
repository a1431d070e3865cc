// CWnd: a window of the dialog layer, wrapping one Qt widget.
#pragma once

class QWidget;

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    // The Qt widget behind this window; nullptr before the window exists.
    QWidget* GetQWidget() const noexcept { return m_widget; }
    // True only while the window handles its paint event: only then can a CPaintDC draw on it.
    bool IsInPaint() const noexcept { return m_inPaint; }

protected:
    QWidget* m_widget = nullptr;
    bool m_inPaint = false;
};
