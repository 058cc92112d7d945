// davaro2000 - engineering calculator for process plant design.
// The program's start, ending as soon as the sheet is first shown (--say-shown: saying so first).
#include "app/call.h"
#include "app/mainapp.h"
#include "platform/messagebox.h"
#include "platform/singleinstance.h"

#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

class CloseWhenShown : public QObject
{
public:
    CloseWhenShown(CAll *sheet, bool sayShown)
        : m_sheet(sheet)
        , m_sayShown(sayShown)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_sheet && event->type() == QEvent::Show) {
            // At the loop's first turn, the window shown.
            QTimer::singleShot(0, m_sheet, [this]() {
                if (m_sayShown) {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                }
                m_sheet->reject();
            });
        }
        return false;
    }

private:
    CAll *m_sheet;
    bool m_sayShown;
};

} // namespace

int main(int argc, char *argv[])
{
    // --say-shown: "shown" on standard output once the sheet is shown.
    const bool sayShown = argc > 1 && std::strcmp(argv[1], "--say-shown") == 0;
    CMainApp app(argc, argv);
    InstallMessageBoxHandler();
    SingleInstance mark;
    if (!mark.TryAcquire())
        return 1;
    app.LoadSettings();
    CAll sheet;
    CloseWhenShown closer(&sheet, sayShown);
    sheet.installEventFilter(&closer);
    return sheet.exec() == QDialog::Rejected ? 0 : 1;
}
