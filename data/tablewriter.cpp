// davaro2000 - engineering calculator for process plant design.
#include "data/tablewriter.h"

#include "core/filewrite.h"
#include "data/connection.h"
#include "data/connectionsettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QThread>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <sqlite3.h>

namespace {

// The provenance table as the shipped database has it.
const QStringList kProvenanceColumns = { QStringLiteral("表名"), QStringLiteral("标准及版本"), QStringLiteral("来源"),
    QStringLiteral("计算或转录"), QStringLiteral("缺项") };
const QString kProvenanceTableName = QStringLiteral("provenance");

QString Identifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// SQLite folds the case of ASCII letters only when it compares names.
QString NameKey(const QString &name)
{
    QString key = name;
    for (QChar &c : key) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return key;
}

// Each step's failure is logged with the driver's reason, which also becomes the caller's.
bool Failed(const char *step, const QSqlQuery &query, QString &error)
{
    LogDatabaseFailure(step, query.lastError());
    error = query.lastError().text().trimmed();
    return false;
}

bool Exec(QSqlQuery &query, const QString &sql, QString &error)
{
    return query.exec(sql) || Failed("exec", query, error);
}

bool Prepare(QSqlQuery &query, const QString &sql, QString &error)
{
    return query.prepare(sql) || Failed("prepare", query, error);
}

// The prepared statement with these values bound in order.
bool ExecBound(QSqlQuery &query, const QStringList &values, QString &error)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec() || Failed("exec", query, error);
}

// The functions of the SQLite library that Qt's SQLite driver has loaded, found at run time: linked,
// the library would be loaded for every davaro-calc command, as good as none of which writes.
struct SqliteApi
{
    decltype(&sqlite3_prepare_v2) prepare = nullptr;
    decltype(&sqlite3_bind_text) bindText = nullptr;
    decltype(&sqlite3_bind_null) bindNull = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;
    decltype(&sqlite3_errcode) errcode = nullptr;

    bool Complete() const { return prepare && bindText && bindNull && step && reset && finalize && errmsg && errcode; }
};

template <typename F> void Resolve(void *library, const char *name, F &function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
}

// The SQLite connection under an open QSQLITE database and the library's functions, or null for
// any other driver (or a library not found as loaded: the values then go through Qt).
sqlite3 *SqliteHandle(const QSqlDatabase &db, SqliteApi &api)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!db.isOpen() || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // Only the library already loaded: the connection is one of its own.
    void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    Resolve(library, "sqlite3_prepare_v2", api.prepare);
    Resolve(library, "sqlite3_bind_text", api.bindText);
    Resolve(library, "sqlite3_bind_null", api.bindNull);
    Resolve(library, "sqlite3_step", api.step);
    Resolve(library, "sqlite3_reset", api.reset);
    Resolve(library, "sqlite3_finalize", api.finalize);
    Resolve(library, "sqlite3_errmsg", api.errmsg);
    Resolve(library, "sqlite3_errcode", api.errcode);
    // The driver's own reference keeps the library loaded.
    dlclose(library);
    return api.Complete() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
}

// A failed step on the SQLite connection, logged and worded as Qt's SQLite driver words it.
bool SqliteFailed(
    const char *step, const SqliteApi &api, sqlite3 *handle, QString &error, const char *what = "Unable to fetch row")
{
    const QSqlError failure(QString::fromLatin1(what), QString::fromUtf8(api.errmsg(handle)),
        QSqlError::ConnectionError, QString::number(api.errcode(handle)));
    LogDatabaseFailure(step, failure);
    error = failure.text().trimmed();
    return false;
}

QString UserName()
{
    if (const struct passwd *account = getpwuid(getuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(getuid()) : user;
}

// Writes the file's blocks to the disk; false when the disk refused them.
bool SyncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// A byte copy of the database while the caller holds its write lock: no writer can change it and no
// hot journal is left to apply.
bool CopyFile(const QString &from, const QString &to, QString &error, bool ownerOnly)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    // Unbuffered: a write the disk refuses fails where it happens, with the system's reason.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
            ownerOnly ? QFile::ReadOwner | QFile::WriteOwner : QFile::Permissions(0x6666))) {
        error = target.errorString();
        return false;
    }
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = source.read(block.data(), block.size());
        if (n < 0) {
            error = source.errorString();
            return false;
        }
        if (n == 0)
            break;
        // A short write is followed by the one that fails and says why.
        for (qint64 done = 0; done < n;) {
            const qint64 written = target.write(block.constData() + done, n - done);
            if (written <= 0) {
                error = target.errorString();
                return false;
            }
            done += written;
        }
    }
    if (!target.flush()) {
        error = target.errorString();
        return false;
    }
    target.close();
    return true;
}

class ScopedConnection
{
public:
    explicit ScopedConnection(const QString &name)
        : m_name(name)
    {
    }
    ~ScopedConnection()
    {
        if (!QSqlDatabase::contains(m_name))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    QSqlDatabase Open(const QString &file, const QString &options, QString &error)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(options);
        if (!db.open()) {
            LogDatabaseFailure("open", db.lastError());
            error = db.lastError().text().trimmed();
        }
        return db;
    }

private:
    QString m_name;
};

} // namespace

QString HeaderProblem(const QStringList &header)
{
    QSet<QString> seen;
    for (int i = 0; i < header.size(); ++i) {
        const QString &name = header.at(i);
        if (name.trimmed().isEmpty())
            return QStringLiteral("第1行：第%1列的列名为空").arg(i + 1);
        if (name.contains(QChar(u'\0')))
            return QStringLiteral("第1行：第%1列的列名含有 NUL 字符").arg(i + 1);
        const QString key = NameKey(name);
        if (seen.contains(key))
            return QStringLiteral("第1行：列名“%1”重复").arg(name);
        seen.insert(key);
    }
    return {};
}

QString ValueProblem(const QStringList &record, int line)
{
    // SQLite keeps the NUL, but every reader of the value stops at it.
    for (int i = 0; i < record.size(); ++i) {
        if (record.at(i).contains(QChar(u'\0')))
            return QStringLiteral("第%1行：第%2列的值含有 NUL 字符").arg(line).arg(i + 1);
    }
    return {};
}

QString TableNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("表名为空");
    if (name.contains(QChar(u'\0')))
        return QStringLiteral("表名含有 NUL 字符");
    // The ODBC driver of the embedded file passes no character beyond U+FFFF in a statement: such a
    // table could be written, never read.
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); }))
        return QStringLiteral("表名“%1”含有 U+FFFF 之外的字符（如表情符号），经 ODBC 读不出来").arg(name);
    return {};
}

bool WriteCsvTable(
    QSqlDatabase &db, const QString &table, CsvReader &reader, qsizetype &rows, TableWriteFailure &failure)
{
    rows = 0;
    failure = {};
    const auto csvFailure = [&](const QString &reason) {
        failure.inCsv = true;
        failure.reason = reason;
        return false;
    };
    QStringList header;
    if (!reader.Next(header))
        return csvFailure(reader.error());
    const QString problem = HeaderProblem(header);
    if (!problem.isEmpty())
        return csvFailure(problem);

    QSqlQuery query(db);
    if (!Exec(query, QStringLiteral("DROP TABLE IF EXISTS %1").arg(Identifier(table)), failure.reason))
        return false;
    QStringList columns;
    QStringList marks;
    for (const QString &name : header) {
        columns.append(Identifier(name) + QStringLiteral(" TEXT"));
        marks.append(QStringLiteral("?"));
    }
    if (!Exec(query, QStringLiteral("CREATE TABLE %1 (%2)").arg(Identifier(table), columns.join(QStringLiteral(", "))),
            failure.reason))
        return false;
    const QString insert
        = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Identifier(table), marks.join(QLatin1Char(',')));
    SqliteApi api;
    if (sqlite3 *handle = SqliteHandle(db, api)) {
        // The statement made once; each record's values bound as UTF-8 text from one buffer.
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = insert.toUtf8();
        if (api.prepare(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
            return SqliteFailed("prepare", api, handle, failure.reason, "Unable to execute statement");
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finalize(statement, api.finalize);
        QStringEncoder utf8(QStringEncoder::Utf8);
        std::vector<char> bytes;
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        QStringList record;
        while (reader.Next(record)) {
            const QString value = ValueProblem(record, reader.line());
            if (!value.isEmpty())
                return csvFailure(value);
            qsizetype room = 0;
            for (const QString &field : std::as_const(record))
                room += utf8.requiredSpace(field.size());
            bytes.resize(std::size_t(room));
            spans.clear();
            char *end = bytes.data();
            for (const QString &field : std::as_const(record)) {
                char *start = end;
                end = utf8.appendToBuffer(end, field);
                spans.emplace_back(std::size_t(start - bytes.data()), std::size_t(end - start));
            }
            for (std::size_t i = 0; i < spans.size(); ++i) {
                // A field the reader found empty is NULL, as Qt's driver binds a null text.
                const int bound = record.at(qsizetype(i)).isNull()
                    ? api.bindNull(statement, int(i + 1))
                    : api.bindText(
                        statement, int(i + 1), bytes.data() + spans[i].first, int(spans[i].second), SQLITE_STATIC);
                if (bound != SQLITE_OK)
                    return SqliteFailed("exec", api, handle, failure.reason);
            }
            if (api.step(statement) != SQLITE_DONE)
                return SqliteFailed("exec", api, handle, failure.reason);
            api.reset(statement);
            ++rows;
        }
    } else {
        if (!Prepare(query, insert, failure.reason))
            return false;
        QStringList record;
        while (reader.Next(record)) {
            const QString value = ValueProblem(record, reader.line());
            if (!value.isEmpty())
                return csvFailure(value);
            if (!ExecBound(query, record, failure.reason))
                return false;
            ++rows;
        }
        query.finish();
    }
    if (!reader.error().isEmpty())
        return csvFailure(reader.error());
    return true;
}

namespace {

bool MakeProvenanceTable(QSqlDatabase &db, QString &error)
{
    if (db.tables().contains(kProvenanceTableName, Qt::CaseInsensitive))
        return true;
    QSqlQuery query(db);
    QStringList columns;
    for (const QString &name : kProvenanceColumns)
        columns.append(Identifier(name) + QStringLiteral(" TEXT"));
    return Exec(query,
        QStringLiteral("CREATE TABLE %1 (%2)")
            .arg(Identifier(kProvenanceTableName), columns.join(QStringLiteral(", "))),
        error);
}

// The provenance rows of a table: SQLite finds "plpn1_6" as PLPN1_6, so its row is found the same way.
bool DeleteProvenance(QSqlDatabase &db, const QString &table, QString &error)
{
    if (!db.tables().contains(kProvenanceTableName, Qt::CaseInsensitive))
        return true;
    QSqlQuery query(db);
    return Prepare(query,
               QStringLiteral("DELETE FROM %1 WHERE %2 = ? COLLATE NOCASE")
                   .arg(Identifier(kProvenanceTableName), Identifier(kProvenanceColumns[0])),
               error)
        && ExecBound(query, { table }, error);
}

} // namespace

bool WriteImportProvenance(
    QSqlDatabase &db, const QString &table, const QString &source, const QString &csvPath, QString &error)
{
    if (!MakeProvenanceTable(db, error))
        return false;
    QSqlQuery query(db);
    const QSqlRecord present = db.record(kProvenanceTableName);
    const auto has = [&](const QString &name) { return present.indexOf(name) >= 0; };
    if (!has(kProvenanceColumns[0]) || !has(kProvenanceColumns[2])) {
        error = QStringLiteral("provenance 表没有“表名”或“来源”列");
        return false;
    }
    const QString text = !source.isEmpty()
        ? source
        : QStringLiteral("由 %1 于 %2 从文件 %3 导入")
              .arg(UserName(), QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'")),
                  QFileInfo(csvPath).absoluteFilePath());
    if (!DeleteProvenance(db, table, error))
        return false;
    QStringList names { Identifier(kProvenanceColumns[0]), Identifier(kProvenanceColumns[2]) };
    QStringList values { table, text };
    if (has(kProvenanceColumns[3])) {
        names.append(Identifier(kProvenanceColumns[3]));
        values.append(QStringLiteral("导入"));
    }
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    return Prepare(query,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(Identifier(kProvenanceTableName), names.join(QStringLiteral(", ")),
                       marks.join(QLatin1Char(','))),
               error)
        && ExecBound(query, values, error);
}

QString DatabaseFileProblem(const QString &path)
{
    std::string reason;
    const int fd = OpenRegularFile(QFile::encodeName(path).toStdString(), &reason);
    if (fd < 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(reason));
    ::close(fd);
    return {};
}

bool IsSqliteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

namespace {

// Imports queue for the file: each waits for the one before, in short steps (QLockFile's own wait
// doubles its sleeps up to seconds, which starved a queue of imports).
bool WaitForLock(QLockFile &lock, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

// Why no file can be made and written in folder (a full disk, a read-only file system, no right to
// write), as the system says it; empty when a file can be.
QString FolderWriteReason(const QString &folder)
{
    const QString probe
        = QDir(folder).filePath(QStringLiteral(".davaro-probe-%1").arg(QCoreApplication::applicationPid()));
    FileWrite file(QFile::encodeName(probe).toStdString());
    if (file.Write("x", 1) && file.Commit()) {
        QFile::remove(probe);
        return {};
    }
    return QString::fromLocal8Bit(file.reason());
}

// A file removed should a signal end the process while this is in scope.
class SignalCleanup
{
public:
    explicit SignalCleanup(const QString &path)
        : m_path(QFile::encodeName(path).toStdString())
    {
        RemoveOnSignal(m_path);
    }
    ~SignalCleanup() { KeepOnSignal(m_path); }
    SignalCleanup(const SignalCleanup &) = delete;
    SignalCleanup &operator=(const SignalCleanup &) = delete;

private:
    std::string m_path;
};

// The files of the user's own folder are readable by the user alone; a file elsewhere (a shared
// database of the office) keeps the permissions it had.
bool InUserFolder(const QString &file)
{
    return QFileInfo(file).absolutePath() == QFileInfo(UserDataFolder()).absoluteFilePath();
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

using FileChange = std::function<bool(QSqlDatabase &db, TableWriteFailure &failure)>;

// Changes a database file without ever changing it in place: see ImportCsvIntoFile.
bool ChangeFile(const QString &databaseFile, const FileChange &change, TableWriteFailure &failure)
{
    const auto databaseFailure = [&](const QString &reason) {
        failure.inCsv = false;
        failure.reason = reason;
        return false;
    };
    // A symbolic link is followed: its target is replaced and the link stays.
    const QFileInfo given(databaseFile);
    const QFileInfo info(given.isSymLink() && given.exists() ? given.canonicalFilePath() : given.absoluteFilePath());
    const QString database = info.absoluteFilePath();
    const QString building = database + QStringLiteral(".import");
    // The rule of every writer: what the caller could not write in place is not replaced either.
    if (std::string reason; !MayReplace(QFile::encodeName(database).toStdString(), &reason))
        return databaseFailure(QString::fromLocal8Bit(reason));

    // One change of a file at a time: each builds from the file as the one before left it.
    QLockFile importLock(database + QStringLiteral(".lock"));
    if (!WaitForLock(importLock, std::max(BusyTimeoutMs(), kImportQueueWaitMs))) {
        if (importLock.error() == QLockFile::LockFailedError)
            return databaseFailure(QStringLiteral("另一个导入正在写这个文件"));
        const QString reason = FolderWriteReason(info.absolutePath());
        return databaseFailure(QStringLiteral("文件夹 %1 不可写").arg(info.absolutePath())
            + (reason.isEmpty() ? QString() : QStringLiteral("：") + reason));
    }
    // Taken back before the lock is let go: from then on the lock may be another import's.
    const SignalCleanup lockCleanup(database + QStringLiteral(".lock"));
    const bool ownFolder = InUserFolder(database);
    if (ownFolder)
        QFile::setPermissions(database + QStringLiteral(".lock"), kOwnerOnly);
    QFile::remove(building); // left by an import that was killed
    const SignalCleanup buildingCleanup(building);
    const SignalCleanup journalCleanup(building + QStringLiteral("-journal"));

    bool done = false;
    {
        // Held to the end: no other writer changes the file while its copy is built and renamed.
        ScopedConnection holder(QStringLiteral("davaro-import-holder"));
        QString error;
        QSqlDatabase old = holder.Open(database, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs()), error);
        if (!old.isOpen())
            return databaseFailure(error);
        QSqlQuery lock(old);
        if (!Exec(lock, QStringLiteral("BEGIN IMMEDIATE"), error))
            return databaseFailure(error);

        const auto discard = [&](const QString &reason) {
            QFile::remove(building);
            QFile::remove(building + QStringLiteral("-journal"));
            return databaseFailure(reason);
        };
        if (!CopyFile(database, building, error, ownFolder))
            return discard(error);
        {
            ScopedConnection writer(QStringLiteral("davaro-import-writer"));
            QSqlDatabase db = writer.Open(building, QString(), error);
            if (!db.isOpen())
                return discard(error);
            QSqlQuery pragma(db);
            // The copy is thrown away on failure: its journal needs no file of its own.
            if (!Exec(pragma, QStringLiteral("PRAGMA journal_mode = MEMORY"), error))
                return discard(error);
            pragma.finish();
            if (!db.transaction()) {
                LogDatabaseFailure("transaction", db.lastError());
                return discard(db.lastError().text().trimmed());
            }
            if (!change(db, failure)) {
                db.rollback();
                const TableWriteFailure kept = failure;
                discard(kept.reason);
                failure = kept;
                return false;
            }
            if (!db.commit()) {
                LogDatabaseFailure("commit", db.lastError());
                const QString reason = db.lastError().text().trimmed();
                db.rollback();
                return discard(reason);
            }
        }
        if (!SyncFile(building))
            return discard(QString::fromLocal8Bit(std::strerror(errno)));
        QFile::setPermissions(building, ownFolder ? kOwnerOnly : QFile::permissions(database));
        if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(database).constData()) != 0)
            return discard(QString::fromLocal8Bit(std::strerror(errno)));
        // Until the folder is on the disk the rename may be lost.
        if (!SyncFile(info.absolutePath()) && errno != EINVAL && errno != EROFS)
            return databaseFailure(QString::fromLocal8Bit(std::strerror(errno)));
        done = true;
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    return done;
}

} // namespace

bool ImportCsvIntoFile(const CsvImport &import, qsizetype &rows, TableWriteFailure &failure)
{
    rows = 0;
    failure = {};
    CsvReader reader(import.encoding);
    if (!reader.Open(import.csvPath)) {
        failure.inCsv = true;
        failure.reason = reader.error();
        return false;
    }
    return ChangeFile(
        import.databaseFile,
        [&](QSqlDatabase &db, TableWriteFailure &failed) {
            return WriteCsvTable(db, import.table, reader, rows, failed)
                && WriteImportProvenance(db, import.table, import.source, import.csvPath, failed.reason);
        },
        failure);
}

bool RemoveTableFromFile(const QString &databaseFile, const QString &table, bool &absent, TableWriteFailure &failure)
{
    absent = false;
    failure = {};
    return ChangeFile(
        databaseFile,
        [&](QSqlDatabase &db, TableWriteFailure &failed) {
            if (!db.tables().contains(table, Qt::CaseInsensitive)
                || table.compare(kProvenanceTableName, Qt::CaseInsensitive) == 0) {
                absent = true;
                failed.reason = QStringLiteral("没有表 %1").arg(table);
                return false;
            }
            QSqlQuery query(db);
            return Exec(query, QStringLiteral("DROP TABLE %1").arg(Identifier(table)), failed.reason)
                && DeleteProvenance(db, table, failed.reason);
        },
        failure);
}

bool CreateTablesFile(const QString &path, QString &error)
{
    if (QFileInfo(path).isFile())
        return true;
    const QString building = path + QStringLiteral(".new%1").arg(QCoreApplication::applicationPid());
    QFile::remove(building);
    const SignalCleanup buildingCleanup(building);
    {
        ScopedConnection writer(QStringLiteral("davaro-create-writer"));
        if (InUserFolder(path)) {
            QFile made(building);
            made.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
        }
        QSqlDatabase db = writer.Open(building, QString(), error);
        if (!db.isOpen() || !MakeProvenanceTable(db, error)) {
            QFile::remove(building);
            return false;
        }
    }
    if (!SyncFile(building)) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(building);
        return false;
    }
    // A second process making the file at the same moment: the first one in stays, the other is
    // dropped (link never replaces a file).
    const bool linked = ::link(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) == 0;
    const int linkError = errno;
    QFile::remove(building);
    if (!linked && linkError != EEXIST) {
        error = QString::fromLocal8Bit(std::strerror(linkError));
        return false;
    }
    if (!SyncFile(QFileInfo(path).absolutePath()) && errno != EINVAL && errno != EROFS) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}
