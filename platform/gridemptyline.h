// davaro2000 - engineering calculator for process plant design.
// The line a grid without cells shows centred in its area (the table's emptyText), and the button
// under it that offers to import the table where one is missing.
#pragma once

#include "platform/gridtable.h"

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

class GridEmptyLine
{
public:
    // The line and its button are shown over area (a view's viewport).
    explicit GridEmptyLine(QWidget *area);

    QLabel *label() const { return m_label; }
    QPushButton *button() const { return m_button; }
    // Empty text: no button.
    void SetButton(const QString &text, std::function<void()> clicked);
    // Shows what table reports while it has no cells, placed in the present area.
    void Layout(const GridTable &table);

private:
    QWidget *m_area;
    QLabel *m_label;
    QPushButton *m_button = nullptr;
    std::function<void()> m_clicked;
};
