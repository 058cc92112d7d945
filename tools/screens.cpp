// davaro2000 - engineering calculator for process plant design.
// Renders every tab of the sheet to one PNG each, to look at the pages without a display:
//
//     QT_QPA_PLATFORM=offscreen davaro-screens FOLDER
//
// Messages the pages would show in boxes are printed on stderr instead.
#include "app/call.h"
#include "app/mainapp.h"
#include "core/filewritedevice.h"
#include "platform/message.h"
#include "platform/propertypage.h"

#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: davaro-screens FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "davaro-screens: cannot make %s\n", argv[1]);
        return 1;
    }
    SetMessageHandler([](const QString &text) { std::fprintf(stderr, "message: %s\n", text.toUtf8().constData()); });
    app.LoadSettings();
    CAll sheet;
    if (!sheet.OnCreate())
        return 1;
    sheet.show();
    QTest::qWait(100);
    for (int i = 0; i < sheet.pageCount(); ++i) {
        sheet.SetActivePage(i);
        QTest::qWait(50);
        const QString name = QStringLiteral("%1-%2.png")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(sheet.page(i)->metaObject()->className()));
        FileWriteDevice file(folder.filePath(name));
        if (!file.opened() || !sheet.grab().save(&file, "PNG") || !file.Commit()) {
            std::fprintf(stderr, "davaro-screens: %s\n", qPrintable(file.message()));
            return 1;
        }
        std::printf("%s\n", qPrintable(folder.filePath(name)));
    }
    return 0;
}
