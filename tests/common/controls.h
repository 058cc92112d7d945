// davaro2000 - engineering calculator for process plant design.
// Finding a page's controls as its template numbers them, and typing into them, for page tests.
#pragma once

#include <QLineEdit>
#include <QVariant>
#include <QWidget>

// The child of the given kind whose "controlId" is id, or nullptr.
template <typename T = QWidget> T *ControlById(QWidget *page, int id)
{
    for (T *control : page->findChildren<T *>()) {
        if (control->property("controlId").toInt() == id)
            return control;
    }
    return nullptr;
}

// What a user's typing does to a box: the new text and the edit signal (keyClicks cannot type
// Chinese text).
inline void TypeInto(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->textEdited(text);
}
