// davaro2000 - engineering calculator for process plant design.
// The program's message box: OK only, warning icon, the program file's name without extension as
// caption, the text selectable.
#pragma once

class QString;
class QWidget;

// Shows the box now (modal).
void ShowMessageBox(const QString &text, QWidget *parent = nullptr);

// Makes ShowMessage (message.h) open the box; the program calls it once at start.
void InstallMessageBoxHandler();

// The caption of every box.
QString MessageBoxCaption();
