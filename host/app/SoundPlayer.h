// The program's sounds by number, played asynchronously. A machine without an audio output plays nothing
// and reports nothing.
#pragma once

#include <QObject>
#include <QSoundEffect>
#include <map>
#include <memory>

class CSoundPlayer : public QObject {
public:
    static constexpr uint16_t kAlarmBell = 164;    // a car alarm button pressed
    static constexpr uint16_t kClick = 176;        // never played
    static constexpr uint16_t kAlarmRecord = 180;  // an alarm record reached the alarm device

    explicit CSoundPlayer(QObject* parent = nullptr);

    void PlaySoundResource(uint16_t sound);
    void StopAll();

private:
    std::map<uint16_t, std::unique_ptr<QSoundEffect>> m_effects;
};
