// davaro2000 - engineering calculator for process plant design.
// An empty dialog of twelve tabs that quits when it is first shown: the bar for the window's start.
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto *tabs = new QTabWidget(&dialog);
    for (int i = 0; i < 12; ++i)
        tabs->addTab(new QWidget, QStringLiteral("页 %1").arg(i + 1));
    (new QVBoxLayout(&dialog))->addWidget(tabs);
    dialog.resize(800, 600);
    dialog.show();
    // --say-shown: "shown" on standard output at the loop's first turn, the dialog shown.
    const bool sayShown = argc > 1 && std::strcmp(argv[1], "--say-shown") == 0;
    QTimer::singleShot(0, &app, [sayShown]() {
        if (sayShown) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
        }
        QApplication::quit();
    });
    return app.exec();
}
