// davaro2000 - engineering calculator for process plant design.
// Reading a sheet back as poppler-utils see it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

// The text of a PDF file laid out as on the page (pdftotext -layout); empty when it cannot be read.
inline QString PdfText(const QString &path, const QStringList &options = { QStringLiteral("-layout") })
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList { path, QStringLiteral("-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Output of one of poppler's programs.
inline QString Poppler(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Blanks do not count: pdftotext may join or split words that the sheet spaced.
inline QString NoBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}
