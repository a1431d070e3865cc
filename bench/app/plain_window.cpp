// The plain window, a baseline of the start-up and memory figures: this game's window written the
// obvious way with Qt Widgets, no layer of our own and no rules. A dialog with File and Help
// menus, the two lists with the ships, the panel's labels and read-only
// figures in the dialog font, and a client area that paints the board's pictures, frames and
// names from QPixmaps. In "play" mode it changes what a game would change, as often as the
// game's probe clicks, so that its peak memory is that of a window in use.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bare_board.h"
#include "game/roster.h"
#include "probe_hook.h"

namespace {

// The window's geometry is given in dialog units, as the game's templates give it.
QRect Units(int x, int y, int width, int height) {
    const auto px = [](int u, int num, int den) { return (u * num + den / 2) / den; };
    return QRect(px(x, 6, 4), px(y, 13, 8), px(width, 6, 4), px(height, 13, 8));
}

// The client area: the board painted on it, the panel's controls on top of it at the right.
class Board : public QWidget {
public:
    explicit Board(QWidget* parent) : QWidget(parent), m_board(1) {
        setFixedSize(932, 600);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        font.setWeight(QFont::Bold);
        font.setStyleStrategy(QFont::NoAntialias);
        m_boardFont = font;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        m_board.Paint(this, &m_boardFont);
    }

private:
    BareBoard m_board;
    QFont m_boardFont;
};

struct Panel {
    QComboBox* blue;
    QComboBox* red;
    QLabel* type;
    QLineEdit* damage;
    QLineEdit* experience;
    QLineEdit* morale;
    QLineEdit* troops;
    QLineEdit* troopExperience;
    QLabel* troopsLabel;
    QLabel* troopExperienceLabel;
};

QDialog* g_dialog = nullptr;
Board* g_board = nullptr;
Panel g_panel{};

QLineEdit* Figure(QWidget* parent, const QRect& at) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setGeometry(at);
    return edit;
}

QLabel* Label(QWidget* parent, const char* text, const QRect& at) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(at);
    return label;
}

QStringList Names(Side side) {
    QStringList names;
    for (const RosterRow& row : SideRoster(side)) names << QString::fromLatin1(row.name);
    return names;
}

// The panel shows a ship's figures.
void Show(const RosterRow& row, int damage) {
    g_panel.type->setText(QString::fromLatin1(TypeText(row.type)));
    g_panel.damage->setText(QString::number(damage));
    g_panel.experience->setText(QString::number(row.experience));
    g_panel.morale->setText(QString::number(row.morale));
    g_panel.troops->setText(QString::number(row.troops));
    g_panel.troopExperience->setText(QString::number(row.troopExperience));
    const bool troops = IsTroopCarrier(row.type);
    for (QWidget* w : std::initializer_list<QWidget*>{g_panel.troops, g_panel.troopExperience,
                                                       g_panel.troopsLabel,
                                                       g_panel.troopExperienceLabel})
        w->setVisible(troops);
}

}  // namespace

QWidget* ProbeTarget() {
    return g_board;
}

// A game's worth of changes: the side to move passes, its list's choice and the panel change,
// and the squares of a move are repainted; each painted before the next, and the next not before
// the window's next frame, as the game's probe clicks.
void ProbePlay() {
    for (int click = 0; click < 400; ++click) {
        const Side side = click % 2 == 0 ? Side::Blue : Side::Red;
        const auto ships = SideRoster(side);
        const RosterRow& row = ships[static_cast<std::size_t>(click / 2) % ships.size()];
        g_panel.blue->setEnabled(side == Side::Blue);
        g_panel.red->setEnabled(side == Side::Red);
        QComboBox* list = side == Side::Blue ? g_panel.blue : g_panel.red;
        list->setCurrentIndex(list->findText(QString::fromLatin1(row.name)));
        Show(row, click % 100);
        g_board->update(QRect(row.x - row.moveRange, row.y - row.moveRange, 2 * row.moveRange,
                              2 * row.moveRange));
        g_board->update(QRect(400 - 60, 300 - 60, 120, 120));
        QCoreApplication::processEvents();
        WaitForNextFrame(g_board);
    }
    g_dialog->reject();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Orvane"));
    QFont font(QStringLiteral("Carlito"));
    font.setPixelSize(11);
    dialog.setFont(font);

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* bar = new QMenuBar(&dialog);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"));
    file->addSeparator();
    QObject::connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, &dialog,
                     &QDialog::reject);
    bar->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    layout->setMenuBar(bar);

    auto* board = new Board(&dialog);
    layout->addWidget(board);

    Label(board, "Ships:", Units(536, 4, 22, 9));
    Label(board, "United America:", Units(535, 16, 52, 9));
    auto* blue = new QComboBox(board);
    QStringList blueNames = Names(Side::Blue);
    blueNames.sort(Qt::CaseInsensitive);
    blue->addItems(blueNames);
    blue->setGeometry(Units(535, 25, 86, 12).adjusted(0, 0, 0, 4));
    Label(board, "Europe:", Units(535, 42, 27, 8));
    auto* red = new QComboBox(board);
    red->addItems(Names(Side::Red));
    red->setGeometry(Units(535, 51, 86, 12).adjusted(0, 0, 0, 4));
    red->setEnabled(false);
    Label(board, "Type:", Units(535, 74, 18, 8));
    g_panel.type = Label(board, "", Units(555, 74, 41, 8));
    Label(board, "Damage:", Units(536, 85, 30, 10));
    g_panel.damage = Figure(board, Units(567, 85, 36, 12));
    Label(board, "Experience:", Units(536, 97, 38, 8));
    g_panel.experience = Figure(board, Units(577, 97, 25, 9));
    Label(board, "Morale:", Units(536, 109, 25, 9));
    g_panel.morale = Figure(board, Units(563, 109, 38, 9));
    g_panel.troopsLabel = Label(board, "Troops:", Units(536, 127, 26, 10));
    g_panel.troops = Figure(board, Units(564, 127, 35, 9));
    g_panel.troopExperienceLabel = Label(board, "Troop experience:", Units(536, 139, 58, 9));
    g_panel.troopExperience = Figure(board, Units(596, 139, 18, 9));
    g_panel.blue = blue;
    g_panel.red = red;

    // Hammer, Blue's first ship, is chosen at the start.
    const RosterRow& first = Roster()[0];
    blue->setCurrentIndex(blue->findText(QString::fromLatin1(first.name)));
    red->setCurrentIndex(0);
    Show(first, 0);
    blue->setFocus();

    g_dialog = &dialog;
    g_board = board;
    dialog.exec();
    // Ends without tearing Qt down, as the game does where that can hang (Qt 6.4's Wayland
    // client now and then deadlocks closing its connection); the figures are taken by then.
    std::fflush(nullptr);
    std::_Exit(0);
}
