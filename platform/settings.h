// davaro2000 - engineering calculator for process plant design.
// The program's settings store: QSettings of the user, organisation "devove2Z". The three switches of
// the options dialog keep the names and the one-character texts they have always had ("1" on, "0"
// off); the data layer keeps its password and ODBC driver name here too.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSettings;

inline constexpr const char *kSettingsOrganisation = "devove2Z";
inline constexpr const char *kSettingsApplication = "davaro2000";

inline constexpr const char *kKeyAutoCellSize = "AutoCellSize";
inline constexpr const char *kKeyFillColor = "FillColor";
inline constexpr const char *kKeySound = "Sound";

// A settings file that cannot be read as one (not a regular file, far too large) is left alone: the
// store then reads as empty, takes no value and says nothing of it but this text
// ("path: reason; ..."), for the one line the programs print at start. Empty when all is well.
QString SettingsFileProblem();

std::unique_ptr<QSettings> OpenSettings();

// Changes the store by the rule every written file follows: change is applied to a copy written
// beside the file, which is read back and renamed over it (a link followed) only when it holds every
// value; a full disk leaves the file as it was. False when the store could not be written.
bool ChangeSettings(const std::function<void(QSettings &settings)> &change);

// On exactly when the stored text is "1". A missing key is created without a value (empty text)
// and reads as off.
bool ReadSwitchSetting(const QString &key);

// Stores "1" or "0". False when the store cannot be written (nothing is then written).
bool WriteSwitchSetting(const QString &key, bool on);

// True when the settings store accepts writes.
bool SettingsWritable();

// A text setting with its default; a missing key reads as the default and is not created.
QString ReadTextSetting(const QString &key, const QString &defaultValue);

// The three switches in force for this run. The application object owns them (CMainApp derives
// from this); the sheet reads m_bSound, the table loader m_bAutoCellSize and m_bFillColor at every
// load, the options dialog changes them.
struct SwitchSettings
{
    bool m_bSound = false;
    bool m_bAutoCellSize = false;
    bool m_bFillColor = false;
};

// The switches of the running application object, or one set of defaults (all off) where there is
// none (tests, davaro-calc).
SwitchSettings &CurrentSwitches();
// The application object installs its switches at construction (nullptr removes them).
void InstallSwitches(SwitchSettings *switches);
