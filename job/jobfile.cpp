// davaro2000 - engineering calculator for process plant design.
#include "job/jobfile.h"

#include "core/filewritedevice.h"

#include "core/textformat.h"
#include "pages/inputpages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <unistd.h>

namespace {

using F = JobField;

std::vector<JobPageSchema> BuildSchema()
{
    std::vector<JobPageSchema> schema;
    for (const InputPage &page : InputPages()) {
        JobPageSchema entry { page.name, {}, page.hasCommand };
        for (const FieldInfo &field : page.fields) {
            const JobField::Kind kind = field.kind == FieldKind::Integer ? F::Integer
                : field.kind == FieldKind::Number                        ? F::Number
                                                                         : F::Text;
            entry.fields.push_back({ field.name, kind, field.pageOnly });
        }
        schema.push_back(std::move(entry));
    }
    return schema;
}

// A value the field can take: numbers for number fields (a box's text that is no number is kept as
// text, as the user left it), whole numbers for integer fields, texts for text fields.
bool Accepts(const JobField &field, const QJsonValue &value)
{
    switch (field.kind) {
    case F::Number:
        return value.isDouble() || value.isString();
    case F::Integer:
        if (value.isString())
            return true;
        if (!value.isDouble())
            return false;
        {
            const double d = value.toDouble();
            return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= 2147483647.0;
        }
    case F::Text:
        return value.isString();
    case F::Flag:
        return value.isBool();
    }
    return false;
}

const char *KindName(JobField::Kind kind)
{
    switch (kind) {
    case F::Number:
        return "应为数值";
    case F::Integer:
        return "应为整数";
    case F::Text:
        return "应为文字";
    case F::Flag:
        return "应为 true 或 false";
    }
    return "";
}

} // namespace

const std::vector<JobPageSchema> &JobSchema()
{
    static const std::vector<JobPageSchema> schema = BuildSchema();
    return schema;
}

const JobPageSchema *FindJobPage(const QString &name)
{
    for (const JobPageSchema &page : JobSchema()) {
        if (name == QLatin1String(page.name))
            return &page;
    }
    return nullptr;
}

const JobField *FindJobField(const JobPageSchema &page, const QString &name)
{
    for (const JobField &field : page.fields) {
        if (name == QString::fromStdString(field.name))
            return &field;
    }
    return nullptr;
}

JobReadResult ParseJob(const QByteArray &bytes)
{
    JobReadResult result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("不是作业文件（JSON 第 %1 字节：%2）")
                           .arg(parseError.offset)
                           .arg(parseError.errorString());
        return result;
    }
    if (!document.isObject()) {
        result.error = QStringLiteral("不是作业文件（顶层应为对象）");
        return result;
    }
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(QLatin1String("format"));
    if (!format.isDouble() || format.toDouble() < 1 || std::trunc(format.toDouble()) != format.toDouble()) {
        result.error = QStringLiteral("不是作业文件（缺少格式版本 format）");
        return result;
    }
    if (format.toDouble() > kJobFormatVersion) {
        result.error = QStringLiteral("作业文件的格式版本 %1 比本程序（%2）新，请用新版程序打开")
                           .arg(format.toDouble())
                           .arg(kJobFormatVersion);
        return result;
    }

    result.ok = true;
    Job &job = result.job;
    auto text = [&](const char *key, QString &into) {
        const QJsonValue value = root.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
        if (value.isString())
            into = value.toString();
        else
            result.problems << QStringLiteral("%1：应为文字").arg(QLatin1String(key));
    };
    text("program", job.program);
    text("project", job.project);
    text("tag", job.tag);
    QString date;
    text("date", date);
    job.date = QDateTime::fromString(date, Qt::ISODate);

    const QJsonValue pages = root.value(QLatin1String("pages"));
    if (pages.isUndefined())
        return result;
    if (!pages.isObject()) {
        result.problems << QStringLiteral("pages：应为对象");
        return result;
    }
    const QJsonObject pageObjects = pages.toObject();
    for (auto p = pageObjects.begin(); p != pageObjects.end(); ++p) {
        const JobPageSchema *schema = FindJobPage(p.key());
        if (!schema) {
            result.problems << QStringLiteral("%1：未知的页").arg(p.key());
            continue;
        }
        if (!p.value().isObject()) {
            result.problems << QStringLiteral("%1：应为对象").arg(p.key());
            continue;
        }
        const QJsonObject fields = p.value().toObject();
        QJsonObject kept;
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            const JobField *field = FindJobField(*schema, f.key());
            if (!field) {
                result.problems << QStringLiteral("%1.%2：未知的字段").arg(p.key(), f.key());
                continue;
            }
            if (!Accepts(*field, f.value())) {
                result.problems
                    << QStringLiteral("%1.%2：%3").arg(p.key(), f.key(), QString::fromUtf8(KindName(field->kind)));
                continue;
            }
            kept.insert(f.key(), f.value());
        }
        job.pages.insert(p.key(), kept);
    }
    return result;
}

JobReadResult ReadJobFile(const QString &path)
{
    JobReadResult result;
    // A FIFO or a device is refused at once instead of waited on or read without end.
    std::string reason;
    const int fd = OpenRegularFile(QFile::encodeName(path).toStdString(), &reason);
    if (fd < 0) {
        result.error = QStringLiteral("无法读取（%1）").arg(QString::fromLocal8Bit(reason));
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.error = QStringLiteral("无法读取（%1）").arg(file.errorString());
        return result;
    }
    if (file.size() > kJobFileMaxBytes) {
        result.error = QStringLiteral("文件过大（%1 字节），不是作业文件").arg(file.size());
        return result;
    }
    const QByteArray bytes = file.read(kJobFileMaxBytes + 1);
    if (bytes.size() > kJobFileMaxBytes) {
        result.error = QStringLiteral("文件过大，不是作业文件");
        return result;
    }
    return ParseJob(bytes);
}

QByteArray SerializeJob(const Job &job)
{
    QJsonObject root;
    root.insert(QLatin1String("format"), kJobFormatVersion);
    root.insert(QLatin1String("program"), job.program);
    root.insert(QLatin1String("date"), job.date.toString(Qt::ISODate));
    root.insert(QLatin1String("project"), job.project);
    root.insert(QLatin1String("tag"), job.tag);
    root.insert(QLatin1String("pages"), job.pages);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool WriteJobFile(const QString &path, const Job &job, QString *error)
{
    FileWriteDevice file(path);
    if (!file.opened()) {
        if (error)
            *error = file.reason();
        return false;
    }
    Job stamped = job;
    stamped.program = QStringLiteral("davaro2000 " DAVARO_VERSION);
    stamped.date = QDateTime::currentDateTime();
    const QByteArray bytes = SerializeJob(stamped);
    if (file.write(bytes) != bytes.size() || !file.Commit()) {
        if (error)
            *error = file.reason();
        return false;
    }
    return true;
}

QString JobValueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.isDouble())
        return QString::fromStdString(FormatShortest(value.toDouble()));
    return {};
}

QJsonObject JobPageFields(const JobPageSchema &page, const FieldValues &values)
{
    QJsonObject fields;
    for (const JobField &field : page.fields) {
        const auto found = values.find(field.name);
        if (found == values.end())
            continue;
        const QString text = QString::fromStdString(found->second);
        QJsonValue value = text;
        double number = 0;
        int integer = 0;
        if (field.kind == F::Number && ParseDouble(found->second, number) && std::isfinite(number))
            value = number;
        else if (field.kind == F::Integer && ParseInt(found->second, integer))
            value = integer;
        fields.insert(QString::fromStdString(field.name), value);
    }
    return fields;
}

FieldValues JobPageValues(const QJsonObject &fields)
{
    FieldValues values;
    for (auto f = fields.begin(); f != fields.end(); ++f) {
        if (!f.value().isNull() && !f.value().isUndefined())
            values[f.key().toStdString()] = JobValueText(f.value()).toStdString();
    }
    return values;
}
