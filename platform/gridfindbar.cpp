// davaro2000 - engineering calculator for process plant design.
#include "platform/gridfindbar.h"

#include "platform/gridctrl.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

GridFindBar::GridFindBar(GridCtrl *grid, GridModel *model, GridView *view)
    : QWidget(grid)
    , m_grid(grid)
    , m_model(model)
    , m_view(view)
    , m_edit(new QLineEdit(this))
    , m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("findBar"));
    m_edit->setObjectName(QStringLiteral("findEdit"));
    m_edit->setPlaceholderText(QStringLiteral("标准号、尺寸或文字"));
    m_edit->installEventFilter(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("查找:"), this);
    caption->setBuddy(m_edit);
    layout->addWidget(caption);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_count);
    const auto button = [this, layout](const QString &text, const QString &tip, auto action) {
        auto *tool = new QToolButton(this);
        tool->setText(text);
        tool->setToolTip(tip);
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        connect(tool, &QToolButton::clicked, this, action);
        layout->addWidget(tool);
    };
    button(QStringLiteral("上一个"), QStringLiteral("Shift+F3"), [this]() { Previous(); });
    button(QStringLiteral("下一个"), QStringLiteral("Enter, F3"), [this]() { Next(); });
    button(QStringLiteral("关闭"), QStringLiteral("Esc"), [this]() { Close(); });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) { Find(text); });
    hide();
}

void GridFindBar::ShowCount()
{
    const std::vector<int> &matches = m_model->Matches();
    if (m_pattern.isEmpty())
        m_count->clear();
    else if (matches.empty())
        m_count->setText(QStringLiteral("无匹配"));
    else
        m_count->setText(QStringLiteral("%1/%2").arg(m_model->CurrentMatchIndex() + 1).arg(matches.size()));
}

bool GridFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    // Esc and Enter stay in the bar: left to the sheet, Esc would end the program and Enter press
    // the sheet's default button.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        const int code = key->key();
        const bool ours
            = code == Qt::Key_Escape || code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_F3;
        if (!ours)
            return QWidget::eventFilter(watched, event);
        event->accept();
        if (event->type() == QEvent::ShortcutOverride)
            return true;
        if (code == Qt::Key_Escape)
            Close();
        else if (shift)
            Previous();
        else
            Next();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GridFindBar::Open()
{
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
    if (!m_edit->text().isEmpty())
        Find(m_edit->text());
}

void GridFindBar::Close()
{
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    m_pattern.clear();
    m_model->ClearMatches();
    if (hadFocus)
        m_view->setFocus(Qt::OtherFocusReason);
    m_grid->Refresh();
}

void GridFindBar::Find(const QString &pattern)
{
    m_pattern = pattern;
    const GridTable &table = m_model->Table();
    m_model->SetMatches(FindInGridTable(table, pattern));
    const std::vector<int> &matches = m_model->Matches();
    if (!matches.empty()) {
        // The first match at or after the cell the reader stands on.
        const QModelIndex current = m_view->currentIndex();
        const int from = current.isValid() ? current.row() * table.columns + current.column() : 0;
        const auto next = std::lower_bound(matches.begin(), matches.end(), from);
        m_model->SetCurrentMatchIndex(next == matches.end() ? 0 : static_cast<int>(next - matches.begin()));
        ShowMatch();
    }
    ShowCount();
    m_grid->Refresh();
}

void GridFindBar::MoveToMatch(bool forward)
{
    if (m_pattern.isEmpty() || m_findingElsewhere)
        return;
    const int count = static_cast<int>(m_model->Matches().size());
    const int current = m_model->CurrentMatchIndex();
    const bool atEnd = count == 0 || (forward ? current >= count - 1 : current <= 0);
    if (atEnd && m_elsewhere) {
        m_findingElsewhere = true;
        const QString pattern = m_pattern;
        const bool moved = m_elsewhere(pattern, forward);
        m_findingElsewhere = false;
        if (moved) {
            // The page has shown another table; SetTable found the pattern there again.
            if (m_pattern != pattern)
                Find(pattern);
            if (!m_model->Matches().empty()) {
                m_model->SetCurrentMatchIndex(forward ? 0 : static_cast<int>(m_model->Matches().size()) - 1);
                ShowMatch();
            }
            ShowCount();
            m_grid->Refresh();
            return;
        }
    }
    if (count == 0)
        return;
    m_model->SetCurrentMatchIndex(forward ? (current + 1) % count : (current + count - 1) % count);
    ShowMatch();
    ShowCount();
    m_grid->Refresh();
}

void GridFindBar::ShowMatch()
{
    const GridTable &table = m_model->Table();
    if (m_model->CurrentMatchIndex() < 0 || table.columns == 0)
        return;
    const int cell = m_model->CurrentMatch();
    const int row = cell / table.columns;
    const int column = cell % table.columns;
    const QModelIndex index = m_model->index(row, column);
    if (m_grid->GetListMode())
        m_grid->SelectRow(row);
    else
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}
