// davaro2000 - engineering calculator for process plant design.
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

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

} // namespace

std::unique_ptr<QSettings> OpenSettings()
{
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
        QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
    MakeOwnerOnly(*settings, false);
    return settings;
}

bool ReadSwitchSetting(const QString &key)
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings->contains(key)) {
        if (settings->isWritable()) {
            MakeOwnerOnly(*settings, true);
            settings->setValue(key, QString());
        }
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
    const std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings->isWritable())
        return false;
    MakeOwnerOnly(*settings, true);
    settings->setValue(key, on ? QStringLiteral("1") : QStringLiteral("0"));
    settings->sync();
    return settings->status() == QSettings::NoError;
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
