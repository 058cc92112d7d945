// davaro2000 - engineering calculator for process plant design.
#include "platform/settings.h"

#include "core/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No settings file the program writes comes near this; a larger one is not read.
constexpr qint64 kSettingsMaxBytes = qint64 { 1 } << 20;

// The store's file and the organisation's file beside its folder, as QSettings names them, found
// through an organisation that has no file, so nothing is read to learn them.
QStringList SettingsFiles()
{
    const QSettings probe(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("devove2Z-path-of-settings"));
    const QString folder = QFileInfo(probe.fileName()).absolutePath();
    const QString organisation = QString::fromLatin1(kSettingsOrganisation);
    return { folder + QLatin1Char('/') + organisation + QLatin1Char('/') + QString::fromLatin1(kSettingsApplication)
            + QStringLiteral(".conf"),
        folder + QLatin1Char('/') + organisation + QStringLiteral(".conf") };
}

// Why a settings file that exists cannot be read as one, or empty.
QString FileProblem(const QString &path)
{
    struct stat st;
    // A file that cannot be reached at all is read by no one; QSettings then reads it as empty.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return QString::fromLocal8Bit(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    if (st.st_size > kSettingsMaxBytes)
        return QStringLiteral("larger than %1 bytes").arg(kSettingsMaxBytes);
    return {};
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The file may hold the database password: readable by its owner only. A missing file is made so
// before the first value goes in; the store keeps the permissions of the file it replaces.
void MakeOwnerOnly(const QSettings &settings, bool create)
{
    const QString path = settings.fileName();
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isFile() && (QFile::permissions(path) & ~(kOwnerOnly | QFile::ReadUser | QFile::WriteUser)))
            QFile::setPermissions(path, kOwnerOnly);
        return;
    }
    if (!create)
        return;
    QDir().mkpath(info.absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
}

// Whether a value read back from the file is the one written, in the form the file keeps it: a list
// of one text is stored as that text and an empty list as no value, so lists compare as lists; a
// number or a switch comes back as its text.
bool SameAsWritten(const QVariant &read, const QVariant &written)
{
    if (read.metaType() == written.metaType())
        return read == written;
    const int type = written.metaType().id();
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList)
        return read.toStringList() == written.toStringList();
    return read.metaType().id() == QMetaType::QString && written.canConvert<QString>()
        && read.toString() == written.toString();
}

// Whether the file at path holds every key of expected with its value, read from its bytes (another
// name for the same file, so no copy of Qt's kept in memory answers instead).
bool HoldsAll(const QString &path, const QSettings &expected)
{
    const QString check = path + QStringLiteral(".check");
    QFile::remove(check);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(check).constData()) != 0)
        return false;
    bool same = true;
    {
        const QSettings written(check, QSettings::IniFormat);
        same = written.status() == QSettings::NoError;
        const QStringList keys = expected.allKeys();
        same = same && written.allKeys().size() == keys.size();
        for (const QString &key : keys) {
            if (!same)
                break;
            same = SameAsWritten(written.value(key), expected.value(key));
        }
    }
    QFile::remove(check);
    return same;
}

} // namespace

QString SettingsFileProblem()
{
    for (const QString &path : SettingsFiles()) {
        const QString problem = FileProblem(path);
        if (!problem.isEmpty())
            return QStringLiteral("%1: %2; the settings are not read and nothing is stored there").arg(path, problem);
    }
    return {};
}

std::unique_ptr<QSettings> OpenSettings()
{
    // A FIFO would hold the reader, a device would be read without end: such a file is left alone,
    // and the store reads as empty and takes no value (no file can be made below /dev/null).
    if (!SettingsFileProblem().isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("/dev/null/davaro2000.conf"), QSettings::IniFormat);
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    MakeOwnerOnly(*settings, false);
    return settings;
}

bool ChangeSettings(const std::function<void(QSettings &settings)> &change)
{
    if (!SettingsFileProblem().isEmpty())
        return false;
    const std::unique_ptr<QSettings> current = OpenSettings();
    if (!current->isWritable())
        return false;
    MakeOwnerOnly(*current, true);
    const QString path = current->fileName();
    std::string old;
    {
        std::string reason;
        if (!ReadRegularFile(
                QFile::encodeName(path).toStdString(), static_cast<std::size_t>(kSettingsMaxBytes), old, &reason)
            && QFileInfo::exists(path))
            return false;
    }
    FileWrite file(QFile::encodeName(path).toStdString());
    if (!file.Write(old.data(), old.size()))
        return false;
    const std::string name = file.NameToWrite();
    if (name.empty())
        return false;
    const QString copy = QFile::decodeName(name.c_str());
    bool written = false;
    {
        QSettings settings(copy, QSettings::IniFormat);
        change(settings);
        settings.sync();
        written = settings.status() == QSettings::NoError && HoldsAll(copy, settings);
    }
    return written && file.Commit();
}

bool ReadSwitchSetting(const QString &key)
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings->contains(key)) {
        if (settings->isWritable())
            ChangeSettings([&key](QSettings &store) { store.setValue(key, QString()); });
        return false;
    }
    // The switch has always been read as one character: a longer text ("10", "1x") is no switch.
    return settings->value(key).toString() == QLatin1String("1");
}

bool SettingsWritable()
{
    return OpenSettings()->isWritable();
}

bool WriteSwitchSetting(const QString &key, bool on)
{
    return ChangeSettings(
        [&](QSettings &store) { store.setValue(key, on ? QStringLiteral("1") : QStringLiteral("0")); });
}

QString ReadTextSetting(const QString &key, const QString &defaultValue)
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    return settings->value(key, defaultValue).toString();
}

namespace {

SwitchSettings *&Installed()
{
    static SwitchSettings *installed = nullptr;
    return installed;
}

} // namespace

void InstallSwitches(SwitchSettings *switches)
{
    Installed() = switches;
}

SwitchSettings &CurrentSwitches()
{
    if (SwitchSettings *installed = Installed())
        return *installed;
    static SwitchSettings fallback;
    return fallback;
}
