/*
 * Makes one effect per table entry if the machine has an audio output, then plays or stops them by
 * number; without an output the map stays empty and both calls do nothing.
 */
#include "host/app/SoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

namespace {

struct CSoundFile {
    uint16_t sound;
    const char* url;
};

constexpr CSoundFile kSounds[] = {
    {CSoundPlayer::kAlarmBell, "qrc:/sounds/alarm-bell.wav"},
    {CSoundPlayer::kClick, "qrc:/sounds/click.wav"},
    {CSoundPlayer::kAlarmRecord, "qrc:/sounds/alarm-record.wav"},
};

// Looking for an audio output on a machine without one makes the audio system complain: not shown.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool HasAudioOutput() {
    // The handler serves the whole process, so messages from other threads are dropped too until
    // the previous one is put back.
    const QtMessageHandler previous = qInstallMessageHandler(Quiet);
    const bool found = !QMediaDevices::audioOutputs().isEmpty();
    qInstallMessageHandler(previous);
    return found;
}

}  // namespace

CSoundPlayer::CSoundPlayer(QObject* parent) : QObject(parent) {
    // Looked for only once: an output connected later leaves this player silent.
    if (!HasAudioOutput()) return;
    for (const CSoundFile& file : kSounds) {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl(file.url));
        m_effects.emplace(file.sound, std::move(effect));
    }
}

void CSoundPlayer::PlaySoundResource(uint16_t sound) {
    // A number without an effect is ignored.
    if (auto effect = m_effects.find(sound); effect != m_effects.end()) effect->second->play();
}

void CSoundPlayer::StopAll() {
    for (const auto& [sound, effect] : m_effects) effect->stop();
}
