// davaro2000 - engineering calculator for process plant design.
// The start-up sound, played through a module loaded the first time it sounds (libdavaro-sound.so,
// found as platform/programmodule.h says), so that the window's start loads no audio library.
#pragma once

class QObject;

inline constexpr const char *kStartSoundModule = "libdavaro-sound.so";
inline constexpr const char *kStartSoundEntry = "davaro_play_sound";
inline constexpr const char *kStartSoundObject = "davaro-start-sound";
using StartSoundEntry = bool (*)(QObject *owner, const char *source);

// Plays the sound at source (a qrc: URL) without holding up the caller; the effect lives as owner's
// child. False when there is no audio device or no module (the window then stays silent).
bool PlayStartSound(QObject *owner, const char *source);
