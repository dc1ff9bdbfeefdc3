// The shared input and output image: 5 blocks of 610 32-bit cells, one block per instance number 0..4.
// Cell n of a block is input n, cell 305 + n is output n; every value is a byte widened to 32 bits.
// All copies of a group map the same POSIX shared-memory object; tests use process memory instead.
// Cells are read and written whole, as atomics; the accessors refuse whatever lies outside a block.
//
// Another process can shrink the shared object under a running copy, and an access behind its new end would
// end the copy with SIGBUS. A mapped image therefore restores the object's size when a cell access faults (a
// SIGBUS handler grows the object back, and the access goes on reading 0), and CheckSize() checks and
// restores it on the owner's housekeeping tick. The cells behind a cut read 0, so the image keeps a private
// record of the block its copy owns (every value the copy wrote there), and CheckSize() puts back what was
// lost. Only when the size cannot be restored does the copy end, with a clear message and exit code
// kImageLostExit.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "host/core/IoPoints.h"

class CSharedIoImage {
public:
    static constexpr const char* kDefaultName = "/VellomarinGUI.SharedIoImage";
    static constexpr const char* kNameVariable = "VELLOMARIN_SHM_NAME";
    static constexpr size_t kByteSize = 5 * 610 * sizeof(uint32_t);  // 12,200 bytes
    static constexpr int kImageLostExit = 3;

    // The object's name: VELLOMARIN_SHM_NAME when set (a leading '/' is added), else the default.
    static std::string SharedName();
    // Maps the shared object, creating it (mode 0600) when no copy has; null with `error` set on failure.
    // An object that exists already must belong to this user and grant nobody else access: else it is
    // refused (`refused` := true), since whoever owns it could read and set every copy's points.
    static std::unique_ptr<CSharedIoImage> OpenShared(std::string& error, bool* refused = nullptr);
    // An image of the process's own, all zero.
    static std::unique_ptr<CSharedIoImage> CreateLocal();

    ~CSharedIoImage();
    // True for a mapping of the shared object, false for an image of the process's own.
    bool IsShared() const { return m_fd >= 0; }
    // The last copy of a group: removes the shared object's name when it still names this image's object
    // (one removed and made again by another copy is left alone); false when nothing was removed.
    bool RemoveName();
    CSharedIoImage(const CSharedIoImage&) = delete;
    CSharedIoImage& operator=(const CSharedIoImage&) = delete;

    // Reads of any block 0..4; a point or block outside the image reads 0.
    // Inputs are read many times a tick: in line.
    int32_t Input(int instance, uint32_t point) const {
        if (instance < 0 || instance >= HostIo::kBlockCount || !HostIo::IsPoint(point)) return 0;
        return static_cast<int32_t>(Load(instance, point));
    }
    int32_t Output(int instance, uint32_t point) const;
    // Writes of an instance's block 1..4; false (nothing written) for a point or block outside the image.
    // Every input and output the controller writes lands here: in line.
    bool SetInput(int instance, uint32_t point, uint8_t value) {
        if (!HostIo::IsInstance(instance) || !HostIo::IsPoint(point)) return false;
        Store(instance, point, value);
        return true;
    }
    bool SetOutput(int instance, uint32_t point, uint8_t value) {
        if (!HostIo::IsInstance(instance) || !HostIo::IsPoint(point)) return false;
        Store(instance, HostIo::kOutputBase + point, value);
        return true;
    }

    // Whether the shared object still has its size and the owned block its values; one that another process
    // shrank is grown back, and the owned block's cells that read 0 where the copy wrote another value are
    // put back from its record. Intact and Restored leave the image usable; `report` says what happened.
    // NOTE: the caller keeps the copy's writes to its block out while it runs.
    enum class SizeCheck { Intact, Restored, Failed };
    SizeCheck CheckSize(std::string& report);

    // Start of a copy: inputs 0..275 and outputs 0..275 of its block := 0; the rest keeps its values. From
    // here on the block is the copy's own, and the image keeps the record of its values.
    void ClearForStart(int instance);
    // Start of the first copy of a group: every cell := 0.
    void ClearAll();

private:
    CSharedIoImage(uint32_t* cells, int fd);
    uint32_t Load(int instance, uint32_t cell) const {
        return std::atomic_ref<uint32_t>(m_cells[static_cast<uint32_t>(instance) * HostIo::kCellsPerBlock + cell])
            .load();
    }
    void Store(int instance, uint32_t cell, uint32_t value) {
        // The record first: a put-back never writes an older value over a newer one.
        if (m_owner != 0 && instance == m_owner) m_record[cell].store(value);
        std::atomic_ref<uint32_t>(m_cells[static_cast<uint32_t>(instance) * HostIo::kCellsPerBlock + cell])
            .store(value);
    }
    // Puts back the owned block's cells that read 0 where the record holds another value; how many of the
    // inputs and of the outputs.
    std::pair<int, int> PutBackOwnBlock();

    uint32_t* m_cells;
    int m_fd;         // the shared object, kept open while it is mapped; -1 for an image of the process's own
    int m_owner = 0;  // the block of this copy, 0 before ClearForStart
    std::unique_ptr<std::atomic<uint32_t>[]> m_record;  // the owned block as the copy wrote it
};
