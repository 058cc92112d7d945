// davaro2000 - engineering calculator for process plant design.
// Renders the program's SVG icon to the PNG sizes of the icon theme, for menus that take no SVG:
//
//     davaro-iconpng ICON.svg FOLDER SIZE...    writes FOLDER/SIZExSIZE/davaro2000.png for each SIZE
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The icon holds shapes only: drawn into an image, it needs no application object and no display.
    if (argc < 4) {
        std::fprintf(stderr, "usage: davaro-iconpng ICON.svg FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "davaro-iconpng: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName() + QStringLiteral(".png");
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    for (int a = 3; a < argc; ++a) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[a]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "davaro-iconpng: not a size: %s\n", argv[a]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString sub = QStringLiteral("%1x%1").arg(size);
        if (!folder.mkpath(sub) || !image.save(folder.filePath(sub + QLatin1Char('/') + name))) {
            std::fprintf(
                stderr, "davaro-iconpng: cannot write %s/%s\n", qPrintable(folder.filePath(sub)), qPrintable(name));
            return 1;
        }
    }
    return 0;
}
