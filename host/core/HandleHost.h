// The handles' link to the host: inputs set as a click sets them, marks in the I/O tree with the safety
// chain, and the alarm sound.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "host/core/HandlePanels.h"

class CHostCore;

class CHostHandleLink : public CHandleHost {
public:
    using SoundFn = std::function<void(uint16_t sound)>;

    CHostHandleLink(CHostCore& host, SoundFn playSound) : m_host(host), m_playSound(std::move(playSound)) {}

    void ChangeInput(uint32_t point, uint32_t value) override;
    void MarkInputItem(uint32_t point, int32_t value) override;
    bool IsChainFed(uint32_t point) override;
    void PlaySound(uint16_t sound) override;

private:
    CHostCore& m_host;
    SoundFn m_playSound;
};
