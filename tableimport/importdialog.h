// davaro2000 - engineering calculator for process plant design.
// Adding a desk's own tables in the program: the dialog "导入标准表" (a CSV into the user's own
// database, previewed as the grid will show it), taking an imported table out again, and a ring.lib
// of the desk's own for the pad page. The shipped files are never written.
#pragma once

#include "data/csv.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class GridCtrl;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

inline constexpr int kPreviewRows = 20;

// A CSV as the import will read it: the encoding found (UTF-8 tried first), the header and the first
// rows; error names the line of the first fault of the whole file.
struct CsvPreview
{
    bool ok = false;
    CsvEncoding encoding = CsvEncoding::Utf8;
    QString encodingText; // "UTF-8", "UTF-8（带 BOM）" or "GBK"
    QStringList header;
    QList<QStringList> rows; // at most kPreviewRows
    qsizetype rowCount = 0;
    QString error;
};
CsvPreview ReadCsvPreview(const QString &path);

// For a flange table (PL, SO, WN, BL): the columns of header that differ from the shipped tables of
// its type, as one line for the dialog; empty when they agree or the table is no flange table.
QString FlangeColumnDifference(const QString &table, const QStringList &header);

// The page table a CSV's file name names, as the pages spell it: the longest page table its base
// name begins with, letter case aside and "-" or "." standing for "_" (HG21516-95.csv), followed by
// the end or by anything but an ASCII letter or digit ("HG21516_95_bom", "standard_其他"; not
// "JB_T4712_92_表20"). Empty when it names none.
QString TableNameOfFile(const QString &path);

class TableImportDialog : public QDialog
{
    Q_OBJECT

public:
    // table: the name to offer first (the page's current table), may be empty.
    explicit TableImportDialog(const QString &table, QWidget *parent = nullptr);
    ~TableImportDialog() override;

    // Reads the file and shows its preview (also on every edit of the path). The table becomes the
    // one the file name names (TableNameOfFile), else the page's again, until the user writes a
    // name of his own.
    void SetFile(const QString &path);
    // Imports into the user's own database; on success the dialog is accepted, on failure the
    // reason is shown and nothing is changed. A table the user's database holds already is
    // replaced only when the user says so.
    bool Import();
    QString tableName() const;
    const CsvPreview &preview() const { return m_preview; }

    GridCtrl *previewGrid() const { return m_grid; }
    QLabel *warningLabel() const { return m_warning; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitWarning();
    void UpdatePreview();
    void UpdateWarning();
    void Browse();

    QLineEdit *m_file;
    QComboBox *m_table;
    QLineEdit *m_source;
    QLabel *m_encoding;
    QLabel *m_warning;
    GridCtrl *m_grid;
    QPushButton *m_import;
    CsvPreview m_preview;
    QString m_proposedSource; // the source text last proposed: replaced while the user leaves it
    QString m_pageTable;
    QString m_proposedTable; // likewise for the table's name
};

// The whole flow of the menu entry and the grid's button: the dialog, then every table page reading
// its table again. True when a table was imported.
bool RunTableImport(QWidget *parent, const QString &table);

// The tables in the user's own database (without the provenance table), as stored.
QStringList UserTables();
// Asks whether to take the table out of the user's own database, does so, lets the pages read
// their tables anew (no box for the one gone) and says what it did. True when it was removed.
bool RemoveUserTable(const QString &table);
// "移除本机导入的表…": picks one of the user's tables and removes it so.
bool RunTableRemoval(QWidget *parent);

// Checks a ring.lib with the pad page's reader and copies it into the user folder (written beside
// itself and renamed into place). False with the reason.
bool ImportRingFile(const QString &path, QString &error);
// "导入补强圈数据…": asks for the file and imports it. True when it was.
bool RunRingImport(QWidget *parent);
