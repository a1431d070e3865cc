// The baseline of the start-up and memory figures: Qt starts and shows one empty dialog whose
// client area has the main window's size, with the same probe hook as the game.
#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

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
    g_dialog = &dialog;
    g_client = client;
    dialog.exec();
    return 0;
}
