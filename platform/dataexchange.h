// davaro2000 - engineering calculator for process plant design.
// Moves a page's fields to its controls and back, in the page's binding order.
//
// To the screen, a double shows in its shortest form with up to 15 significant digits. From the
// screen, the exchange stops at the first box that is not a number: that box gets the focus with its
// text selected and the message "请键入一个数。" / "请键入一个整数。" / the range text is shown; the
// fields before it have their new values, it and the later ones keep theirs, except that a range
// failure has already stored the value. The page's own controls send no change signals meanwhile.
#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QSignalBlocker;
class QWidget;

class DataExchange
{
public:
    // saveAndValidate: true takes the controls into the fields, false writes the fields out. quiet:
    // a box that is refused shows nothing, keeps its field's value and the exchange goes on.
    DataExchange(QWidget *page, bool saveAndValidate, bool quiet = false);
    ~DataExchange();
    DataExchange(const DataExchange &) = delete;
    DataExchange &operator=(const DataExchange &) = delete;

    bool saving() const { return m_save; }
    // False once a box failed; later bindings are then left alone.
    bool ok() const { return !m_failed; }

    void Double(QLineEdit *box, double &value);
    void Int(QLineEdit *box, int &value);
    // An integer that must lie in [minimum, maximum]; out of range shows the range text.
    void IntRange(QLineEdit *box, int &value, int minimum, int maximum);
    void Text(QLineEdit *box, QString &value);
    void Check(QCheckBox *box, bool &value);
    // Index of the selected entry of a drop-down list (-1: none).
    void ComboIndex(QComboBox *box, int &value);

private:
    void Fail(QWidget *control, const QString &message);

    QWidget *m_page;
    bool m_save;
    bool m_quiet;
    bool m_failed = false;
    QList<QSignalBlocker *> m_blockers;
};
