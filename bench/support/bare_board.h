// The board as a straightforward QPainter program draws it: the baseline of the paint figures and
// the board of the plain window that the start-up figures are measured against.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <vector>

#include "game/board.h"
#include "game/roster.h"
#include "res/resource.h"

// The picture as a straightforward program would hold it for a screen of that scale.
inline QPixmap Picture(int id, int scale) {
    const QString file = scale == 1 ? QStringLiteral(":/res/bitmaps/%1.bmp").arg(id)
                                    : QStringLiteral(":/res/bitmaps/%1@%2x.png").arg(id).arg(scale);
    QPixmap pixmap = QPixmap::fromImage(QImage(file).convertToFormat(QImage::Format_RGB32));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

// What a straightforward QPainter board would draw for the start position: one fill, twenty
// picture copies, the four zone frames and one movement square, and twenty texts with drawText.
struct BareBoard {
    struct Copy {
        QPixmap pixmap;
        QPoint at;
        QSize size;
    };
    struct Text {
        QString text;
        QPoint at;
    };
    std::vector<Copy> copies;
    std::vector<QRect> frames;
    std::vector<Text> texts;
    QRect square;
    int scale;

    explicit BareBoard(int scale) : scale(scale) {
        const auto add = [this](int id, QPoint at, QSize size) {
            copies.push_back({Picture(id, this->scale), at, size});
        };
        add(IDB_BLUE_BASE, {350, 20}, {20, 20});
        add(IDB_RED_BASE, {450, 550}, {20, 20});
        add(IDB_BLUE_REPAIR, {20, 200}, {24, 20});
        add(IDB_RED_REPAIR, {750, 400}, {24, 20});
        for (const GameRect& r : {kBlueBase, kRedBase, kBlueRepair, kRedRepair})
            frames.push_back(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
        texts = {{"Blue", {15, 240}},
                 {"Repairs", {5, 255}},
                 {"Red", {750, 440}},
                 {"Repairs", {735, 455}}};
        for (const RosterRow& row : Roster()) {
            const bool blue = row.side == Side::Blue;
            add(blue ? IDB_BLUE_FIGHTER : IDB_RED_FIGHTER, {row.x - 18, row.y - 8}, {36, 17});
            texts.push_back({QString::fromLatin1(row.name), {row.x - 25, row.y + 10}});
        }
        const RosterRow& hammer = Roster()[0];
        square = QRect(QPoint(hammer.x - hammer.moveRange, hammer.y - hammer.moveRange),
                       QPoint(hammer.x + hammer.moveRange - 1, hammer.y + hammer.moveRange - 1));
    }

    // In the painter's own font unless given one.
    void Paint(QPaintDevice* device, const QFont* font = nullptr) const {
        QPainter p(device);
        if (font) p.setFont(*font);
        p.fillRect(0, 0, kBoardWidth, kBoardHeight, Qt::black);
        const QFontMetrics metrics = p.fontMetrics();
        p.setPen(QColor(255, 120, 0));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Copy(p, copies[i]);
            p.drawRect(frames[i]);
        }
        p.setPen(QColor(255, 0, 0));
        for (std::size_t i = frames.size(); i < copies.size(); ++i) Copy(p, copies[i]);
        p.setPen(QColor(255, 255, 0));
        p.drawRect(square);
        p.setPen(QColor(255, 0, 0));
        for (const Text& t : texts) p.drawText(t.at + QPoint(0, metrics.ascent()), t.text);
    }

    // The source rectangle is in the pixmap's own pixels.
    void Copy(QPainter& p, const Copy& c) const {
        p.drawPixmap(c.at, c.pixmap, QRect(QPoint(), c.size * scale));
    }
};
