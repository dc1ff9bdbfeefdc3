#include "host/core/HandleHost.h"

#include "host/core/HostCore.h"
#include "host/core/IoCatalogue.h"

namespace {

// The I/O tree item that shows an input point (the first one, as the tree counts them); 0 when none does.
int InputItem(uint32_t point) {
    for (int item = 1; item <= IoCatalogue::kItemCount; ++item) {
        const CIoItemDef& def = IoCatalogue::Items()[static_cast<size_t>(item)];
        if (IsInputKind(def.kind) && def.point == point) return item;
    }
    return 0;
}

}  // namespace

void CHostHandleLink::ChangeInput(uint32_t point, uint32_t value) { m_host.ChangeInput(point, value); }

void CHostHandleLink::MarkInputItem(uint32_t point, int32_t value) { m_host.MarkInputItem(point, value == 1 ? 1 : 0); }

bool CHostHandleLink::IsChainFed(uint32_t point) {
    const int item = InputItem(point);
    return item != 0 && m_host.IoItem(item).stateImage == IoStateImage::kVoltage;
}

void CHostHandleLink::PlaySound(uint16_t sound) {
    if (m_playSound) m_playSound(sound);
}
