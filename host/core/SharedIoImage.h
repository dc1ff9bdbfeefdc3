// The shared input and output image: 5 blocks of 610 32-bit cells, one block per instance number 0..4.
// Cell n of a block is input n, cell 305 + n is output n; every value is a byte widened to 32 bits.
// All copies of a group map the same POSIX shared-memory object; tests use process memory instead.
// Cells are read and written whole, as atomics; the accessors refuse whatever lies outside a block.
//
// Another process can shrink the shared object under a running copy, and an access behind its new end would
// end the copy with SIGBUS. A mapped image therefore restores the object's size when a cell access faults (a
// SIGBUS handler grows the object back, and the access goes on reading 0), and CheckSize() checks and
// restores it on the owner's housekeeping tick. Only when the size cannot be restored does the copy end, with
// a clear message and exit code kImageLostExit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSharedIoImage {
public:
    static constexpr const char* kDefaultName = "/VellomarinGUI.SharedIoImage";
    static constexpr const char* kNameVariable = "VELLOMARIN_SHM_NAME";
    static constexpr size_t kByteSize = 5 * 610 * sizeof(uint32_t);  // 12,200 bytes
    static constexpr int kImageLostExit = 3;

    // The object's name: VELLOMARIN_SHM_NAME when set (a leading '/' is added), else the default.
    static std::string SharedName();
    // Maps the shared object, creating it (mode 0600) when no copy has; null with `error` set on failure.
    static std::unique_ptr<CSharedIoImage> OpenShared(std::string& error);
    // An image of the process's own, all zero.
    static std::unique_ptr<CSharedIoImage> CreateLocal();

    ~CSharedIoImage();
    CSharedIoImage(const CSharedIoImage&) = delete;
    CSharedIoImage& operator=(const CSharedIoImage&) = delete;

    // Reads of any block 0..4; a point or block outside the image reads 0.
    int32_t Input(int instance, uint32_t point) const;
    int32_t Output(int instance, uint32_t point) const;
    // Writes of an instance's block 1..4; false (nothing written) for a point or block outside the image.
    bool SetInput(int instance, uint32_t point, uint8_t value);
    bool SetOutput(int instance, uint32_t point, uint8_t value);

    // Whether the shared object still has its size; one that another process shrank is grown back (the cells
    // behind the cut then read 0). Intact and Restored leave the image usable; `report` says what happened.
    enum class SizeCheck { Intact, Restored, Failed };
    SizeCheck CheckSize(std::string& report);

    // Start of a copy: inputs 0..275 and outputs 0..275 of its block := 0; the rest keeps its values.
    void ClearForStart(int instance);
    // Start of the first copy of a group: every cell := 0.
    void ClearAll();

private:
    CSharedIoImage(uint32_t* cells, int fd);
    uint32_t Load(int instance, uint32_t cell) const;
    void Store(int instance, uint32_t cell, uint32_t value);

    uint32_t* m_cells;
    int m_fd;  // the shared object, kept open while it is mapped; -1 for an image of the process's own
};
