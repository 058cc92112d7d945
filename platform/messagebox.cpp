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

void ShowMessageBox(const QString &text, QWidget *parent, const QString &informative)
{
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    // A file name or an address in the text can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

bool AskYesNoBox(const QString &question, QWidget *parent)
{
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, MessageBoxCaption(), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void InstallMessageBoxHandler()
{
    SetMessageHandler(
        [](const QString &text, const QString &informative) { ShowMessageBox(text, nullptr, informative); });
    SetQuestionHandler([](const QString &question) { return AskYesNoBox(question); });
}
