// davaro2000 - engineering calculator for process plant design.
// The program's help. The manual (使用说明): a window over the HTML the build wrote from the pages'
// declarations, with its chapters as an index and a search box. F1 (or "这是什么?", Shift+F1) on an
// input box, list or drop-down opens a small window about that input; on a table page, about the
// table and where its rows came from. F1 with no input in focus opens the manual at the page's
// chapter. Esc closes a help window, nothing else.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <memory>

class PageSheet;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTextBrowser;
struct HelpManual;

class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Scrolls to the chapter of that page ("fill"); the index shows it.
    void ShowChapter(const QString &id);
    // The chapter in view: the last one opened by the index, a link or ShowChapter.
    QString currentChapter() const { return m_chapter; }
    // Finds the next place of the text after the cursor, from the top again at the end; false: none.
    bool FindNext(const QString &text);

    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchBox() const { return m_search; }
    QListWidget *index() const { return m_index; }

private:
    void OnAnchor(const QUrl &url);

    QTextBrowser *m_browser;
    QLineEdit *m_search;
    QLabel *m_searchState;
    QListWidget *m_index;
    QString m_chapter;
};

// The small window of one input or table.
class FieldHelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit FieldHelpWindow(QWidget *parent = nullptr);
    void ShowHtml(const QString &title, const QString &html, const QString &chapter);
    QTextBrowser *browser() const { return m_browser; }
    QString chapter() const { return m_chapter; }

signals:
    void manualAsked(const QString &chapter);

private:
    QTextBrowser *m_browser;
    QString m_chapter;
};

class HelpController : public QObject
{
    Q_OBJECT

public:
    // Adds "使用说明" and "这是什么?" to the menu and answers F1 and Shift+F1 in every window of the sheet.
    HelpController(PageSheet *sheet, QMenu *menu);
    ~HelpController() override;

    // F1 on that widget: its input's window, its table's, or the manual at its page's chapter.
    void HelpFor(QWidget *widget);
    // The manual, at a page's chapter ("" for the index).
    void ShowManual(const QString &chapter = {});

    HelpWindow *manualWindow() const { return m_manual; }
    FieldHelpWindow *fieldWindow() const { return m_field; }
    QAction *manualAction() const { return m_manualAction; }
    QAction *whatsThisAction() const { return m_whatsThisAction; }

    // The input a widget edits, "jobPage.name" (its "field" property or that of the widget it is part
    // of); empty for none.
    static QString FieldOf(const QWidget *widget);
    // What a screen reader is told of a control of the sheet's forms, from the same mapping: a control
    // that edits an input is named by its heading (label, symbol, unit; an option button by the
    // label and its own text) and described as the help describes it; a label becomes the buddy of
    // the control it is named for (labelLength of editLength, labelDiameterList of listDiameter).
    // Every page's controls when the help starts, the later windows' as they are first shown.
    static void Describe(QWidget *widget);
    // The help texts, built on first use.
    const HelpManual &manual();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool BelongsToSheet(const QWidget *widget) const;
    QString ChapterOf(QWidget *widget);
    void OnWhatsThis();

    PageSheet *m_sheet;
    QPointer<HelpWindow> m_manual;
    QPointer<FieldHelpWindow> m_field;
    QAction *m_manualAction;
    QAction *m_whatsThisAction;
    std::unique_ptr<HelpManual> m_texts;
};
