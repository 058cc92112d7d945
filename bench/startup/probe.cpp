// davaro2000 - engineering calculator for process plant design.
// The program's start, ending as soon as the sheet is first shown.
#include "app/call.h"
#include "app/mainapp.h"
#include "platform/messagebox.h"
#include "platform/singleinstance.h"

#include <QEvent>
#include <QTimer>

namespace {

class CloseWhenShown : public QObject
{
public:
    explicit CloseWhenShown(CAll *sheet)
        : m_sheet(sheet)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_sheet && event->type() == QEvent::Show)
            QTimer::singleShot(0, m_sheet, &CAll::reject);
        return false;
    }

private:
    CAll *m_sheet;
};

} // namespace

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    InstallMessageBoxHandler();
    SingleInstance mark;
    if (!mark.TryAcquire())
        return 1;
    app.LoadSettings();
    CAll sheet;
    CloseWhenShown closer(&sheet);
    sheet.installEventFilter(&closer);
    return sheet.exec() == QDialog::Rejected ? 0 : 1;
}
