// davaro2000 - engineering calculator for process plant design.
// The program's file dialogs (jobs, CSV, Excel, PDF, PNG/SVG, imports) all start in one folder: where
// a file was last chosen in any of them, kept in the settings; at first the user's documents folder.
#pragma once

#include <QString>

class QWidget;

inline constexpr const char *kKeyLastFolder = "Files/LastFolder";

// The folder the next dialog starts in (one that exists).
QString FileDialogFolder();
// Keeps the folder of a chosen file for the next dialog.
void RememberFileDialogFolder(const QString &chosenPath);
// A proposed file name in that folder; a proposal with a folder of its own stays as it is.
QString InFileDialogFolder(const QString &proposed);

// The save and open dialogs, starting there and remembering the folder of what is chosen (empty:
// cancelled).
QString ChooseSaveFile(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);
QString ChooseOpenFile(QWidget *parent, const QString &caption, const QString &filter);
