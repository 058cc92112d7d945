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
    QMessageBox::warning(parent, MessageBoxCaption(), text, QMessageBox::Ok);
}

void InstallMessageBoxHandler()
{
    SetMessageHandler([](const QString &text) { ShowMessageBox(text); });
}
