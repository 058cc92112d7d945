// davaro2000 - engineering calculator for process plant design.
// The options dialog: the three switches as check boxes. "OK" applies them to the running program
// without storing them; "&Save" stores them for the next start and leaves the dialog open; Esc and
// the close box apply nothing.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class COptionsDlg;
}

class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COptionsDlg(QWidget *parent = nullptr);
    ~COptionsDlg() override;

    bool m_checkSound = false;
    bool m_checkAutoCellSize = false;
    bool m_checkFillColor = false;

    Ui::COptionsDlg *ui() const { return m_ui.get(); }

    // Stores the check boxes; false (after the message) when the store cannot be written.
    bool OnSave();
    void accept() override; // OnOK

private:
    void OnInitDialog();
    void Exchange(bool save);

    std::unique_ptr<Ui::COptionsDlg> m_ui;
};

inline constexpr const char *kCannotSaveMessage = "Can not save this data, perhaps window regsiter is wrong!";
