// The news of a keyboard area, as readers hear it: at the focus, beside it, or once the window
// has the keyboard again. Private to the dialog layer.
//
// Implemented: news that the focus comes to (a child of the area, read by its words alone, each
// piece a new object that never stands where the one before did, focused for readers until the
// keyboard moves); news said beside the focus (a notification of a status bar of its own, read
// by its words alone, before the words of a focus change that follows); news held while the
// window is not active, said as the focus's news once the keyboard is back; the last few pieces
// of each kind kept for readers that lag behind, each reported gone when it goes.
// Not implemented: news of more than one area per window.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <deque>
#include <vector>

// A piece of news: its words, and where on the board it is about, in the area's parent's
// coordinates at scale 1.
struct NewsItem {
    QString words;
    QRect where;
};

class AreaNews {
public:
    explicit AreaNews(QWidget* area);
    ~AreaNews();
    AreaNews(const AreaNews&) = delete;
    AreaNews& operator=(const AreaNews&) = delete;

    // News that the focus comes to, for readers.
    void AtFocus(NewsItem news);
    // News beside the focus.
    void Beside(NewsItem news);
    // News for when the window has the keyboard again.
    void Hold(NewsItem news);
    // The keyboard went to `now` (nullptr: nowhere).
    void FocusChanged(QWidget* now);

    // The latest news that the focus came to, the area's last child; nullptr before any.
    QAccessibleInterface* Latest() const { return m_news.empty() ? nullptr : m_news.back(); }
    QAccessibleInterface* LatestBeside() const {
        return m_notes.empty() ? nullptr : m_notes.back();
    }
    // Whether readers have their focus on the latest news, rather than on the area.
    bool HasFocus() const { return m_focused && !m_news.empty(); }
    QWidget* Area() const { return m_area; }
    QAccessibleInterface* Bar() const;

private:
    QPointer<QWidget> m_area;
    std::deque<QAccessibleInterface*> m_news;   // that the focus came to, the latest last
    std::deque<QAccessibleInterface*> m_notes;  // said beside the focus, the latest last
    mutable QAccessibleInterface* m_bar = nullptr;
    std::vector<NewsItem> m_held;  // waiting for the window to have the keyboard
    bool m_focused = false;  // whether readers' focus is on the latest news
    bool m_smaller = false;  // whether the next news at the focus stands one pixel smaller
};
