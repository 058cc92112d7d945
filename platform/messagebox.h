// davaro2000 - engineering calculator for process plant design.
// The program's message box: OK only, warning icon, the program file's name without extension as
// caption, the text selectable; and its question box, Yes and No with No the default.
#pragma once

#include <QString>

class QWidget;

// Shows the box now (modal); informative, when given, under the text.
void ShowMessageBox(const QString &text, QWidget *parent = nullptr, const QString &informative = QString());
// Asks now (modal); true for Yes.
bool AskYesNoBox(const QString &question, QWidget *parent = nullptr);

// Makes ShowMessage and AskYesNo (message.h) open the boxes; the program calls it once at start.
void InstallMessageBoxHandler();

// The caption of every box.
QString MessageBoxCaption();
