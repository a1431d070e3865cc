// The dialogs' font resolves to the face their geometry assumes where it is installed, and to an
// installed face where it is not; either way every text of their templates, and every text the
// game writes into one of their controls, fits that control.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "game/roster.h"
#include "platform/dialog.h"
#include "platform/framework/dialog_controls.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

constexpr int kDialogs[] = {IDD_BATTLE_DIALOG, IDD_ABOUTBOX};

// The geometry's line: a dialog's base units are 6 x 13 pixels, whatever the font's own metrics.
constexpr int kLinePixels = 13;

// Dialog units to pixels with those base units, rounded, as every control is placed.
int PixelsX(int units) {
    return (units * 6 + 2) / 4;
}
int PixelsY(int units) {
    return (units * 13 + 4) / 8;
}
QRect ControlRect(const res::ControlTemplate& c) {
    const int left = PixelsX(c.x), top = PixelsY(c.y);
    return {left, top, PixelsX(c.x + c.cx) - left, PixelsY(c.y + c.cy) - top};
}

// A dialog as the dialog layer makes it from its template, with the font it really shows.
class MadeDialog {
public:
    explicit MadeDialog(int id) : m_dialog(static_cast<UINT>(id)) { m_made = m_dialog.Create(); }
    ~MadeDialog() { m_dialog.DestroyWindow(); }
    MadeDialog(const MadeDialog&) = delete;
    MadeDialog& operator=(const MadeDialog&) = delete;

    bool Made() const { return m_made; }
    QFont Font() const { return m_dialog.GetQDialog()->font(); }
    QWidget* Control(int id) const { return m_dialog.GetControlWidget(id); }

private:
    CDialog m_dialog;
    bool m_made = false;
};

struct Wrapped {
    int lines = 0;
    int widest = 0;  // pixels, rounded up
};

// The text broken into lines at word boundaries, as a static text wraps; a word longer than
// the width stays whole and shows as a line wider than the width.
Wrapped Wrap(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    Wrapped out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++out.lines;
        out.widest =
            std::max(out.widest, static_cast<int>(std::ceil(line.naturalTextWidth() - 0.01)));
    }
    layout.endLayout();
    return out;
}

// A text fits its control when each of its lines is no wider than the control and the control
// is tall enough for all of them: one line for a label, more for a text that wraps by design.
void ExpectFits(const QFont& font, const QString& text, const QRect& box, const std::string& what) {
    const Wrapped w = Wrap(font, text, box.width());
    const int room = std::max(1, box.height() / kLinePixels);
    EXPECT_LE(w.widest, box.width()) << what << " \"" << text.toStdString() << "\"";
    EXPECT_LE(w.lines, room) << what << " \"" << text.toStdString() << "\", " << box.height()
                             << " px high";
}

TEST(DialogFont, IsCarlitoWhereInstalledAndAlwaysAFaceThatIs) {
    // Carlito has the 6 x 13 pixel metrics of the geometry. Where it is missing, the dialogs ask
    // for a face that is there: asking for a missing one, Qt quietly stands in a wider one.
    const bool carlito = QFontDatabase::families().contains(QStringLiteral("Carlito"));
    if (qEnvironmentVariable("FONT_TEST_CARLITO") == QLatin1String("hidden")) {
        ASSERT_FALSE(carlito) << "the test's font configuration was to hide Carlito";
    }
    for (const int id : kDialogs) {
        SCOPED_TRACE(id);
        MadeDialog dlg(id);
        ASSERT_TRUE(dlg.Made());
        const QString shown = QFontInfo(dlg.Font()).family();
        EXPECT_EQ(shown.toStdString(), dlg.Font().family().toStdString());
        if (carlito) {
            EXPECT_EQ(shown.toStdString(), "Carlito");
        }
    }
}

TEST(DialogFont, EveryTemplateTextFitsItsControl) {
    for (const int id : kDialogs) {
        SCOPED_TRACE(id);
        const res::DialogTemplate* t = res::FindDialog(id);
        ASSERT_NE(t, nullptr);
        MadeDialog dlg(id);
        ASSERT_TRUE(dlg.Made());
        for (const res::ControlTemplate& c : t->controls) {
            if (c.text == nullptr || *c.text == '\0' || (c.style & res::ctl::kBitmap)) continue;
            ExpectFits(dlg.Font(), StaticText(c.text, c.style & res::ctl::kNoPrefix),
                       ControlRect(c), "control " + std::to_string(c.id));
        }
    }
}

TEST(DialogFont, EveryTypeTextFitsThePanelsTypeLabel) {
    const res::DialogTemplate* t = res::FindDialog(IDD_BATTLE_DIALOG);
    ASSERT_NE(t, nullptr);
    const auto type = std::find_if(t->controls.begin(), t->controls.end(),
                                   [](const res::ControlTemplate& c) { return c.id == IDC_TYPE; });
    ASSERT_NE(type, t->controls.end());
    MadeDialog dlg(IDD_BATTLE_DIALOG);
    ASSERT_TRUE(dlg.Made());
    // "Boarding craft" is the longest, and the one the font's letter spacing is set for.
    for (const ShipType s : {ShipType::Bomber, ShipType::Fighter, ShipType::LightFighter,
                             ShipType::Shuttle, ShipType::Destroyer, ShipType::BoardingCraft})
        ExpectFits(dlg.Font(), QString::fromUtf8(TypeText(s)), ControlRect(*type), "type label");
}

TEST(DialogFont, EveryShipNameAndKiaTextFitsItsListsTextField) {
    MadeDialog dlg(IDD_BATTLE_DIALOG);
    ASSERT_TRUE(dlg.Made());
    for (const Side side : {Side::Blue, Side::Red}) {
        auto* list = qobject_cast<QComboBox*>(
            dlg.Control(side == Side::Blue ? IDC_BLUE_LIST : IDC_RED_LIST));
        ASSERT_NE(list, nullptr);
        // The field beside the drop-down arrow, as the list's style lays it out.
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.rect = list->rect();
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (const RosterRow& row : SideRoster(side)) {
            for (const char* text : {row.name, row.kiaText}) {
                const Wrapped w = Wrap(list->font(), QString::fromUtf8(text), field.width());
                EXPECT_EQ(w.lines, 1) << text;
                EXPECT_LE(w.widest, field.width()) << text;
            }
        }
    }
}

}  // namespace
