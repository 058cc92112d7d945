// davaro2000 - engineering calculator for process plant design.
// The elliptical head page's lookups in the standards database (tables EHB, EHA1 and EHA2). Each
// lookup opens a connection of its own and closes it before it returns. The diameter and thickness
// texts are bound as parameters, never pasted into the statement.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct HeadThicknessRows
{
    // False: the statement failed (missing table or column, no connection).
    bool ok = false;
    // The thicknesses offered for the diameter; for the EHA series also the weight of each, same index.
    QStringList thicknesses;
    QStringList weights;
    // When not ok because the office server could not be reached: the message saying so.
    QString serverFailure;
};

// EHB series: the "厚度" of every row of EHB for the diameter, thinnest first. EHA series: the
// columns of EHA2 other than "DN" whose cell is not empty, with the cell as the weight.
HeadThicknessRows QueryHeadThicknesses(const QString &diameter);

struct HeadDbValues
{
    bool ok = false;
    // What the rows held; a column that is absent leaves its value unset (the page keeps its text).
    std::optional<QString> depthLabel; // the depth column's name followed by ":"
    std::optional<QString> depth;
    std::optional<QString> weight; // EHB only; EHA weights come with the thicknesses
    std::optional<QString> volume;
    std::optional<QString> area;
    // When not ok because the office server could not be reached: the message saying so.
    QString serverFailure;
};

// EHB series: the row of EHB for diameter and thickness; EHA series: the row of EHA1 for the diameter.
HeadDbValues QueryHeadValues(const QString &diameter, const QString &thickness);

// Where the tables of the lookup for that diameter come from (EHB, or EHA1 and EHA2): for each, the
// columns of its row in the provenance table, "<table> <column>：<value>"; empty when there is none.
QStringList QueryHeadProvenance(const QString &diameter);

// Texts of the side files are GBK.
QString DecodeGbk(const std::string &bytes);
