// davaro2000 - engineering calculator for process plant design.
#include "data/headdata.h"

#include "core/headseries.h"
#include "data/connection.h"
#include "data/officesource.h"
#include "data/rowreader.h"
#include "data/tablesource.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QString kConnectionName = QStringLiteral("CEllipse-lookup");

bool IsColumn(const QString &name, const char *column)
{
    // Servers that fold unquoted names to lower case report "dn" for DN.
    return name.compare(QString::fromUtf8(column), Qt::CaseInsensitive) == 0;
}

// Runs one statement on a connection of its own, at the place that holds the table, and hands every
// row (column names, values as text) to visit. False when the statement could not run; no rows is no
// failure. serverFailure gets the message of an office server that could not be reached.
bool RunLookup(const QString &table, const QString &sql, const QStringList &parameters,
    const std::function<void(const QStringList &names, const QStringList &values)> &visit, QString &serverFailure)
{
    bool ran = false;
    const ServerWait wait;
    TableLookup lookup(kConnectionName);
    {
        const FoundTable found = lookup.Find(table);
        QSqlDatabase db = found.db;
        QString state;
        QString reason;
        if (db.isOpen()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.prepare(sql)) {
                LogDatabaseFailure("prepare", query.lastError());
            } else {
                for (const QString &parameter : parameters)
                    query.addBindValue(parameter);
                if (!query.exec()) {
                    LogDatabaseFailure("exec", query.lastError());
                    state = SqlState(query);
                    reason = query.lastError().databaseText();
                } else {
                    TextRows rows = ReadRowsAsText(query);
                    ShapeServerRows(db, sql, rows);
                    for (qsizetype r = 0; r < rows.RowCount(); ++r)
                        visit(rows.columns, rows.values.mid(r * rows.columns.size(), rows.columns.size()));
                    ran = rows.ok;
                }
            }
        }
        if (!ran)
            serverFailure = !found.problem.isEmpty() ? found.problem : LoadFailureMessage(db, QString(), state, reason);
    }
    lookup.Close();
    return ran;
}

bool IsEhb(const QString &diameter)
{
    return IsEhbSeries(diameter.toStdString());
}

} // namespace

HeadThicknessRows QueryHeadThicknesses(const QString &diameter)
{
    HeadThicknessRows rows;
    // An empty diameter would once have made the statement itself invalid.
    if (diameter.isEmpty())
        return rows;
    if (IsEhb(diameter)) {
        rows.ok = RunLookup(
            QStringLiteral("EHB"), QStringLiteral("select * from EHB where DN=? order by 厚度"), { diameter },
            [&](const QStringList &names, const QStringList &values) {
                for (int i = 0; i < names.size(); ++i) {
                    if (IsColumn(names[i], "厚度"))
                        rows.thicknesses.append(values[i]);
                }
            },
            rows.serverFailure);
        // The tables hold text, which orders "10" before "6": when every thickness is a number, order
        // them by value, as a numeric column would.
        std::vector<std::pair<double, QString>> numbers;
        for (const QString &text : rows.thicknesses) {
            bool isNumber = false;
            const double value = text.trimmed().toDouble(&isNumber);
            if (!isNumber)
                break;
            numbers.emplace_back(value, text);
        }
        if (numbers.size() == static_cast<size_t>(rows.thicknesses.size())) {
            std::stable_sort(
                numbers.begin(), numbers.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            for (qsizetype i = 0; i < rows.thicknesses.size(); ++i)
                rows.thicknesses[i] = numbers[static_cast<size_t>(i)].second;
        }
    } else {
        rows.ok = RunLookup(
            QStringLiteral("EHA2"), QStringLiteral("select * from EHA2 where DN=?"), { diameter },
            [&](const QStringList &names, const QStringList &values) {
                for (int i = 0; i < names.size(); ++i) {
                    if (values[i].isEmpty() || IsColumn(names[i], "DN"))
                        continue;
                    rows.thicknesses.append(names[i]);
                    rows.weights.append(values[i]);
                }
            },
            rows.serverFailure);
    }
    if (!rows.ok) {
        rows.thicknesses.clear();
        rows.weights.clear();
    }
    return rows;
}

HeadDbValues QueryHeadValues(const QString &diameter, const QString &thickness)
{
    QString failure;
    HeadDbValues result;
    if (diameter.isEmpty())
        return result;
    const bool ehb = IsEhb(diameter);
    if (ehb && thickness.isEmpty())
        return result;
    const auto visit = [&](const QStringList &names, const QStringList &values) {
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names[i];
            if (IsColumn(name, ehb ? "总高度H" : "总深度H")) {
                result.depthLabel = name + QLatin1Char(':');
                result.depth = values[i];
            } else if (IsColumn(name, "内表面积A")) {
                result.area = values[i];
            } else if (IsColumn(name, "容积V")) {
                result.volume = values[i];
            } else if (ehb && IsColumn(name, "质量")) {
                result.weight = values[i];
            }
        }
    };
    if (ehb) {
        result.ok = RunLookup(QStringLiteral("EHB"), QStringLiteral("select * from EHB where DN=? and 厚度=?"),
            { diameter, thickness }, visit, failure);
    } else {
        result.ok = RunLookup(QStringLiteral("EHA1"), QStringLiteral("select * from EHA1 where 公称直径DN=?"),
            { diameter }, visit, failure);
    }
    if (!result.ok) {
        result = HeadDbValues();
        result.serverFailure = failure;
    }
    return result;
}

QStringList QueryHeadProvenance(const QString &diameter)
{
    QStringList lines;
    const QStringList tables = IsEhb(diameter) ? QStringList { QStringLiteral("EHB") }
                                               : QStringList { QStringLiteral("EHA1"), QStringLiteral("EHA2") };
    for (const QString &table : tables) {
        bool first = true;
        QString failure;
        // The provenance of the place the table comes from; one without the provenance table simply
        // has no lines.
        RunLookup(
            table, QStringLiteral("select * from provenance where 表名=?"), { table },
            [&](const QStringList &names, const QStringList &values) {
                if (!first)
                    return;
                first = false;
                for (int i = 0; i < names.size(); ++i) {
                    if (!IsColumn(names[i], "表名"))
                        lines.append(table + QLatin1Char(' ') + names[i] + QStringLiteral("：") + values[i]);
                }
            },
            failure);
    }
    return lines;
}

QString DecodeGbk(const std::string &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
