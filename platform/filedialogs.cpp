// davaro2000 - engineering calculator for process plant design.
#include "platform/filedialogs.h"

#include "platform/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString FileDialogFolder()
{
    const QString last = ReadTextSetting(QString::fromLatin1(kKeyLastFolder), QString());
    if (!last.isEmpty() && QDir(last).exists())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QDir::homePath();
}

void RememberFileDialogFolder(const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QString folder = QFileInfo(chosenPath).absolutePath();
    if (folder == FileDialogFolder())
        return;
    ChangeSettings([&folder](QSettings &store) { store.setValue(QString::fromLatin1(kKeyLastFolder), folder); });
}

QString InFileDialogFolder(const QString &proposed)
{
    if (proposed.contains(QLatin1Char('/')))
        return proposed;
    return QDir(FileDialogFolder()).filePath(proposed);
}

QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter)
{
    const QString path = QFileDialog::getSaveFileName(parent, caption, InFileDialogFolder(proposed), filter);
    RememberFileDialogFolder(path);
    return path;
}

QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &filter)
{
    const QString path = QFileDialog::getOpenFileName(parent, caption, FileDialogFolder(), filter);
    RememberFileDialogFolder(path);
    return path;
}
