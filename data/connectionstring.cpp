// davaro2000 - engineering calculator for process plant design.
#include "data/connectionstring.h"

#include <algorithm>

namespace {

bool SameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsAnyKey(const QString &key, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (SameKey(key, QLatin1String(name)))
            return true;
    }
    return false;
}

bool IsPasswordKey(const QString &key)
{
    return IsAnyKey(key, { "PWD", "Password" });
}

// The libpq options that bound how long a lost server can keep a reader waiting.
QString TimeoutOptions()
{
    return QStringLiteral("connect_timeout=%1 keepalives=1 keepalives_idle=3 keepalives_interval=1 "
                          "keepalives_count=3 tcp_user_timeout=6000")
        .arg(kServerConnectTimeoutSeconds);
}

// Every transaction of a reader's session read-only on the server, whatever the statement (the
// driver's ReadOnly switch alone would also refuse a SET of the session's own settings), and every
// statement bounded by the server: a lock held elsewhere, vacuum or overload cannot keep a desk
// waiting longer than the query timeout.
QString ReaderSessionOption(const ServerTimeouts &timeouts)
{
    return QStringLiteral("options='-c default_transaction_read_only=on -c statement_timeout=%1 -c lock_timeout=%2'")
        .arg(timeouts.queryMs)
        .arg(timeouts.lockMs);
}

// The rows a reader's cursor on the server hands over at a time.
constexpr int kServerFetchRows = 1000;

// The attributes of a server connection with the driver's own key names, the password keys and
// DSN dropped, and the timeouts (and for a reader the read-only switches) added. Options the user
// gave come after ours, so they win where they name the same thing.
ConnectionAttributes ServerAttributes(const QString &connection, bool reader, const ServerTimeouts &timeouts)
{
    const ConnectionAttributes given = ParseConnectionString(connection);
    const bool postgres = IsPostgreSqlConnection(connection);
    ConnectionAttributes result;
    QString pqopt = postgres ? TimeoutOptions() : QString();
    if (postgres && reader)
        pqopt += QLatin1Char(' ') + ReaderSessionOption(timeouts);
    for (const auto &[key, value] : given) {
        if (IsPasswordKey(key) || SameKey(key, QStringLiteral("DSN")))
            continue;
        if (!postgres) {
            result.append({ key, value });
        } else if (IsAnyKey(key, { "Server", "Servername", "Host" })) {
            result.append({ QStringLiteral("Servername"), value });
        } else if (IsAnyKey(key, { "Database", "DB" })) {
            result.append({ QStringLiteral("Database"), value });
        } else if (IsAnyKey(key, { "UID", "Username", "User" })) {
            result.append({ QStringLiteral("Username"), value });
        } else if (SameKey(key, QStringLiteral("Pqopt"))) {
            pqopt += QLatin1Char(' ') + value;
        } else if (reader && SameKey(key, QStringLiteral("ReadOnly"))) {
            continue;
        } else {
            result.append({ key, value });
        }
    }
    if (postgres) {
        if (reader)
            result.append({ QStringLiteral("ReadOnly"), QStringLiteral("1") });
        // A reader's rows come through a cursor in blocks, so a large table is never held whole by the
        // driver (which otherwise takes the whole result before the first row), unless the connection
        // says otherwise.
        if (reader && ConnectionValue(given, QStringLiteral("UseDeclareFetch")).isEmpty()) {
            result.append({ QStringLiteral("UseDeclareFetch"), QStringLiteral("1") });
            if (ConnectionValue(given, QStringLiteral("Fetch")).isEmpty())
                result.append({ QStringLiteral("Fetch"), QString::number(kServerFetchRows) });
        }
        // The driver's registration may switch its communication log on, which then writes a file
        // per process into the system's temporary folder: off, unless the connection asks for it.
        if (ConnectionValue(given, QStringLiteral("CommLog")).isEmpty())
            result.append({ QStringLiteral("CommLog"), QStringLiteral("0") });
        result.append({ QStringLiteral("Pqopt"), pqopt });
    }
    return result;
}

} // namespace

ConnectionAttributes ParseConnectionString(const QString &connection)
{
    ConnectionAttributes attributes;
    qsizetype i = 0;
    const qsizetype n = connection.size();
    while (i < n) {
        const qsizetype equals = connection.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = connection.indexOf(QLatin1Char(';'), i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A piece without '=' carries nothing.
            if (semicolon < 0)
                break;
            i = semicolon + 1;
            continue;
        }
        const QString key = connection.mid(i, equals - i).trimmed();
        i = equals + 1;
        QString value;
        if (i < n && connection.at(i) == QLatin1Char('{')) {
            for (++i; i < n; ++i) {
                if (connection.at(i) == QLatin1Char('}')) {
                    if (i + 1 < n && connection.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += connection.at(i);
            }
            const qsizetype end = connection.indexOf(QLatin1Char(';'), i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = connection.indexOf(QLatin1Char(';'), i);
            value = connection.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end + 1;
        }
        if (!key.isEmpty())
            attributes.append({ key, value });
    }
    return attributes;
}

QString JoinConnectionString(const ConnectionAttributes &attributes)
{
    QStringList parts;
    for (const auto &[key, value] : attributes) {
        const bool braces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
            || value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) || value != value.trimmed();
        if (braces)
            parts.append(key + QStringLiteral("={") + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}"))
                + QLatin1Char('}'));
        else
            parts.append(key + QLatin1Char('=') + value);
    }
    return parts.join(QLatin1Char(';'));
}

QString ConnectionValue(const ConnectionAttributes &attributes, const QString &key)
{
    for (const auto &[name, value] : attributes) {
        if (SameKey(name, key))
            return value;
    }
    return {};
}

bool IsPostgreSqlConnection(const QString &connection)
{
    return ConnectionValue(ParseConnectionString(connection), QStringLiteral("Driver"))
        .contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive);
}

QString ReaderConnectionString(const QString &connection, const ServerTimeouts &timeouts)
{
    return JoinConnectionString(ServerAttributes(connection, true, timeouts));
}

QString WriterConnectionString(const QString &connection)
{
    return JoinConnectionString(ServerAttributes(connection, false, {}));
}

QString WithPassword(const QString &connection, const QString &password)
{
    ConnectionAttributes attributes = ParseConnectionString(connection);
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                         [](const QPair<QString, QString> &pair) { return IsPasswordKey(pair.first); }),
        attributes.end());
    if (!password.isEmpty()) {
        // Braced even when plain, so no password can end the attribute early.
        return JoinConnectionString(attributes) + QStringLiteral(";PWD={")
            + QString(password).replace(QStringLiteral("}"), QStringLiteral("}}")) + QLatin1Char('}');
    }
    return JoinConnectionString(attributes);
}

QString ConnectionDriver(const QString &connection)
{
    return ConnectionValue(ParseConnectionString(connection), QStringLiteral("Driver"));
}

ConnectionAttributes DataSourceKeys(const QString &connection, const ServerTimeouts &timeouts)
{
    ConnectionAttributes keys = ServerAttributes(connection, true, timeouts);
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                   [](const QPair<QString, QString> &pair) { return SameKey(pair.first, QStringLiteral("Driver")); }),
        keys.end());
    return keys;
}

QString ServerNameOf(const QString &connection)
{
    const ConnectionAttributes attributes = ParseConnectionString(connection);
    for (const char *key : { "Servername", "Server", "Host" }) {
        const QString name = ConnectionValue(attributes, QString::fromLatin1(key));
        if (!name.isEmpty())
            return name;
    }
    return ConnectionValue(attributes, QStringLiteral("DSN"));
}
