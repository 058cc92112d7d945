// davaro2000 - engineering calculator for process plant design.
// A saved job: the inputs of every page in one JSON file (.davaro), read by the program and by
// davaro-calc. Pages are named by their davaro-calc commands and their fields by the commands'
// input names; the table pages by names of their own, their choices by the texts of their lists.
// Results are never stored: they are recomputed from the inputs.
//
//     { "format": 1, "program": "davaro2000 2.0", "date": "2026-12-23T14:05:00",
//       "project": "<工程名称>", "tag": "<设备位号>",
//       "pages": { "fill": { "vessel": 0, "D": 2600, ... }, "flange": { "type": "...", ... }, ... } }
#pragma once

#include "core/fields.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

inline constexpr int kJobFormatVersion = 1;
// Larger files are refused before they are parsed: a job holds a few hundred values.
inline constexpr qint64 kJobFileMaxBytes = 4 * 1024 * 1024;

struct JobField
{
    enum Kind { Number, Integer, Text, Flag };
    std::string name;
    Kind kind;
    // Only the page knows it (a list position, a drop-down): davaro-calc's command has no such input.
    bool pageOnly = false;
};

struct JobPageSchema
{
    const char *name; // the davaro-calc command, or the table page's name
    std::vector<JobField> fields;
    bool hasCommand = true;
};

// Every page of a job (pages/inputpages.h: each page's field table), in the order davaro-calc job
// prints them.
const std::vector<JobPageSchema> &JobSchema();
const JobPageSchema *FindJobPage(const QString &name);
const JobField *FindJobField(const JobPageSchema &page, const QString &name);

struct Job
{
    QString program;
    QDateTime date;
    QString project; // 工程名称
    QString tag; // 设备位号
    // Page name -> field name -> value (a number, a text or a boolean). Only fields of the schema.
    QJsonObject pages;
};

struct JobReadResult
{
    bool ok = false; // false: nothing could be read (error says why); true: job holds what was valid
    QString error;
    QStringList problems; // fields left out, each named as page.field with the reason
    Job job;
};

// Reads a job file. A file that is not a job at all (unreadable, too large, not JSON, a newer format)
// is refused whole; unknown or misspelt pages and fields and values of the wrong type are left out
// one by one, each named in problems, and the rest is kept.
JobReadResult ReadJobFile(const QString &path);
JobReadResult ParseJob(const QByteArray &bytes);

// Writes the job atomically: on failure the old file stays whole. The date and program are set here.
bool WriteJobFile(const QString &path, const Job &job, QString *error);
QByteArray SerializeJob(const Job &job);

// The value as a davaro-calc input text: numbers in their shortest form with up to 15 digits.
QString JobValueText(const QJsonValue &value);

// A page's fields as the job file holds them: numbers for number and integer fields (a text that is
// none is kept as text), texts for the others. Names outside the page are left out.
QJsonObject JobPageFields(const JobPageSchema &page, const FieldValues &values);
// The fields' values as their input texts.
FieldValues JobPageValues(const QJsonObject &fields);
