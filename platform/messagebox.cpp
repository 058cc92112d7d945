// davaro2000 - engineering calculator for process plant design.
#include "platform/messagebox.h"

#include "platform/message.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

QString MessageBoxCaption()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ShowMessageBox(const QString &text, QWidget *parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // A file name or an address in the text can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

void InstallMessageBoxHandler()
{
    SetMessageHandler([](const QString &text) { ShowMessageBox(text); });
}
