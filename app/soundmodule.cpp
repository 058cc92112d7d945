// davaro2000 - engineering calculator for process plant design.
// The module the window loads when its start-up sound first plays (app/startsound.h): Qt
// Multimedia and the audio stack stay out of the start until then.
#include "app/startsound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

extern "C" __attribute__((visibility("default"))) bool davaro_play_sound(QObject *owner, const char *source)
{
    // Without an audio device the effect neither plays nor fails; skip it.
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    auto *sound = owner->findChild<QSoundEffect *>(QString::fromLatin1(kStartSoundObject));
    if (!sound) {
        sound = new QSoundEffect(owner);
        sound->setObjectName(QString::fromLatin1(kStartSoundObject));
        sound->setSource(QUrl(QString::fromUtf8(source)));
    }
    sound->play();
    return true;
}
