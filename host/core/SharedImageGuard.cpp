/*
 * Repairs SIGBUS faults in registered mappings from within the signal handler. Register,
 * Unregister and TakeRepairs share a fixed table of atomic slots with the handler, which can
 * neither lock nor allocate. A slot is in use while its base is not 0.
 */
#include "host/core/SharedImageGuard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "host/core/SharedIoImage.h"

namespace {

constexpr int kSlots = 8;

struct CSlot {
    std::atomic<uintptr_t> base{0};
    std::atomic<size_t> size{0};
    std::atomic<int> fd{-1};
    std::atomic<int> repairs{0};
};

CSlot g_slots[kSlots];
struct sigaction g_previous {};
// The handler is installed once only: a second time would save OnBusError as its own predecessor,
// and a foreign fault would then call it without end.
std::once_flag g_installed;

constexpr const char kCannotRestore[] =
    "vellomarin-gui: another process shrank the shared I/O image and it cannot be restored: this copy ends\n";

// NOTE: runs in a signal handler: only atomics and async-signal-safe calls.
void OnBusError(int number, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (CSlot& slot : g_slots) {
        const uintptr_t base = slot.base.load();
        const size_t size = slot.size.load();
        // The range is half open: the byte at base + size no longer belongs to the image.
        if (base == 0 || address < base || address >= base + size) continue;
        // Growing the object fills the lost part with zeros, so the repeated access succeeds but
        // the old contents are gone. CheckSize puts back what it can later.
        if (ftruncate(slot.fd.load(), static_cast<off_t>(size)) == 0) {
            slot.repairs.fetch_add(1);
            return;  // the access is made again, now inside the object
        }
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kCannotRestore, sizeof kCannotRestore - 1);
        // _exit ends the process without exit handlers or stream flushing, which must not run
        // inside a signal handler.
        _exit(CSharedIoImage::kImageLostExit);
    }
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        return g_previous.sa_sigaction(number, info, context);
    }
    if ((g_previous.sa_flags & SA_SIGINFO) == 0 && g_previous.sa_handler != SIG_DFL &&
        g_previous.sa_handler != SIG_IGN) {
        return g_previous.sa_handler(number);
    }
    // The default action: the access faults again and ends the process as it would have without us.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    // The handler returns after this, and the repeated access meets the default action.
    sigaction(SIGBUS, &fallback, nullptr);
}

void Install() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

CSlot* Find(const void* base) {
    for (CSlot& slot : g_slots) {
        if (slot.base.load() == reinterpret_cast<uintptr_t>(base)) return &slot;
    }
    return nullptr;
}

}  // namespace

bool SharedImageGuard::Register(const void* base, size_t size, int fd) {
    std::call_once(g_installed, Install);
    static std::mutex registering;
    const std::lock_guard<std::mutex> guard(registering);
    // A base of 0 marks a free slot, so looking for a null address finds one.
    CSlot* slot = Find(nullptr);
    if (slot == nullptr) return false;
    slot->size.store(size);
    slot->fd.store(fd);
    slot->repairs.store(0);
    // The base is stored last: a handler that sees it also sees the size and descriptor that
    // belong to it.
    slot->base.store(reinterpret_cast<uintptr_t>(base));
    return true;
}

void SharedImageGuard::Unregister(const void* base) {
    if (CSlot* slot = Find(base)) slot->base.store(0);
}

int SharedImageGuard::TakeRepairs(const void* base) {
    CSlot* slot = Find(base);
    // Reading and clearing are one step, so a repair counted at the same moment is kept for the
    // next call.
    return slot != nullptr ? slot->repairs.exchange(0) : 0;
}
