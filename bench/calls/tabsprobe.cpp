// davaro2000 - engineering calculator for process plant design.
// An empty dialog of twelve tabs that quits when it is first shown: the bar for the window's start.
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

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
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
