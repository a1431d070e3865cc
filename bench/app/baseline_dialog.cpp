// The baseline of the start-up and memory figures: Qt starts and shows one empty dialog whose
// client area has the main window's size, with the same probe hook as the game. Built a second
// time as the furnished baseline (ORVANE_BASELINE_FURNISHED): the same dialog with a menu bar and
// one line of text in the dialog's font, the least that any window with a menu and words pays
// for Qt's fonts and menus, so that the game's own share shows apart from Qt's.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "probe_hook.h"

namespace {

QDialog* g_dialog = nullptr;
QWidget* g_client = nullptr;

}  // namespace

QWidget* ProbeTarget() {
    return g_client;
}

void ProbePlay() {
    g_dialog->reject();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* client = new QWidget(&dialog);
    client->setFixedSize(932, 600);
    client->setAutoFillBackground(true);
    layout->addWidget(client);
#ifdef ORVANE_BASELINE_FURNISHED
    auto* bar = new QMenuBar(&dialog);
    bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    layout->setMenuBar(bar);
    QFont font(QStringLiteral("Carlito"));
    font.setPixelSize(11);
    dialog.setFont(font);
    (new QLabel(QStringLiteral("United America:"), client))->move(800, 20);
#endif
    g_dialog = &dialog;
    g_client = client;
    dialog.exec();
    // Ends without tearing Qt down, as the game does where that can hang (Qt 6.4's Wayland
    // client now and then deadlocks closing its connection); the figures are taken by then.
    std::fflush(nullptr);
    std::_Exit(0);
}
