// davaro2000 - engineering calculator for process plant design.
// The find bar under the grid's cells: what to look for, how many matches, and the way to the
// others. It marks the matches in the grid's model and moves the current cell to them; past the
// last or first match the page may go on in another table (SetElsewhere).
#pragma once

#include <QWidget>

#include <functional>

class GridCtrl;
class GridModel;
class GridView;
class QLabel;
class QLineEdit;

class GridFindBar : public QWidget
{
public:
    GridFindBar(GridCtrl *grid, GridModel *model, GridView *view);

    QLineEdit *edit() const { return m_edit; }
    void SetElsewhere(std::function<bool(const QString &pattern, bool forward)> elsewhere)
    {
        m_elsewhere = std::move(elsewhere);
    }
    // The pattern looked for; empty while nothing is.
    const QString &Pattern() const { return m_pattern; }

    void Open();
    void Close();
    bool IsOpen() const { return !isHidden(); }
    void Find(const QString &pattern);
    void Next() { MoveToMatch(true); }
    void Previous() { MoveToMatch(false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCount();
    void ShowMatch();
    void MoveToMatch(bool forward);

    GridCtrl *m_grid;
    GridModel *m_model;
    GridView *m_view;
    QLineEdit *m_edit;
    QLabel *m_count;
    QString m_pattern;
    std::function<bool(const QString &, bool)> m_elsewhere;
    bool m_findingElsewhere = false;
};
