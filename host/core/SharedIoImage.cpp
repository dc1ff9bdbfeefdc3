/*
 * Holds the I/O cells of all blocks, either in a named shared memory object that several copies of
 * the program map or in private memory. OpenShared opens, checks, sizes, maps and guards the
 * object, in that order. ClearForStart makes one block this copy's own and starts a record of its
 * cells. CheckSize later uses the guard's repair count and that record to notice a shrunk object
 * and to restore the block.
 */
#include "host/core/SharedIoImage.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/core/IoPoints.h"
#include "host/core/HostCore.h"
#include "host/core/SharedImageGuard.h"
#include "host/core/UserOnly.h"

// NOTE: the cells are little-endian words shared with other programs; they are used in place.
static_assert(std::endian::native == std::endian::little, "the shared image is little-endian");
static_assert(CSharedIoImage::kByteSize == HostIo::kBlockCount * HostIo::kCellsPerBlock * sizeof(uint32_t));
// An atomic that needed a lock would keep it inside this process, where the other programs on the
// image would not see it.
static_assert(std::atomic_ref<uint32_t>::is_always_lock_free);

namespace {

constexpr uint32_t kCellCount = HostIo::kBlockCount * HostIo::kCellsPerBlock;

// Block 0 counts as a block here, although as m_owner 0 means that no block is owned.
bool IsBlock(int instance) { return instance >= 0 && instance < HostIo::kBlockCount; }

constexpr const char* kShmFolder = "/dev/shm";

std::string Refusal(const std::string& name, const std::string& problem) {
    return "shared memory " + name + " is refused: " + problem + ". Remove it (" + kShmFolder + name +
           ") or give this group another name in " + CSharedIoImage::kNameVariable;
}

// What stands at the object's name when it exists but cannot be opened: a symbolic link (never followed),
// anything but a plain object, or another user's object; empty when none of these.
std::string ForeignEntryProblem(const std::string& name) {
    // lstat looks at the link itself; stat would describe its target, and the link would go
    // unnoticed.
    struct stat entry {};
    if (lstat((kShmFolder + name).c_str(), &entry) != 0) return {};
    const std::string owner = " (of uid " + std::to_string(entry.st_uid) + ")";
    if (S_ISLNK(entry.st_mode)) {
        return "it is a symbolic link" + owner +
               ", which is not followed; the copies of the group would not share "
               "one image";
    }
    if (!S_ISREG(entry.st_mode)) return "it is not a shared-memory object" + owner;
    return UserOnlyProblem(entry);
}

}  // namespace

// Adds the leading slash that shm_open expects: "group2" becomes "/group2". A variable set to
// nothing counts as unset. The environment is read on each call, so RemoveName and CheckSize
// depend on the variable staying as it was at the opening.
std::string CSharedIoImage::SharedName() {
    const char* name = std::getenv(kNameVariable);
    if (name == nullptr || *name == '\0') return kDefaultName;
    return name[0] == '/' ? std::string(name) : "/" + std::string(name);
}

// Null means failure, with the reason in `error`. `refused` becomes true only when an object or
// link was found and turned down, not when a system call failed.
std::unique_ptr<CSharedIoImage> CSharedIoImage::OpenShared(std::string& error, bool* refused) {
    const std::string name = SharedName();
    if (refused != nullptr) *refused = false;
    // Made here, it is this user's own; found, it is checked before it is used.
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    const bool made = fd >= 0;
    // O_EXCL above tells making from finding. The second open does not create, so an object
    // removed between the two calls ends in a plain error.
    if (!made && errno == EEXIST) fd = shm_open(name.c_str(), O_RDWR, 0);
    if (fd < 0) {
        // Saved at once, because the lstat in ForeignEntryProblem may overwrite errno.
        const int why = errno;
        // A link is not followed and another user's object not opened: either way this copy would run on an
        // image of its own, apart from its group.
        const std::string problem = ForeignEntryProblem(name);
        if (!problem.empty()) {
            error = Refusal(name, problem);
            if (refused != nullptr) *refused = true;
            return nullptr;
        }
        error = "cannot open shared memory " + name + ": " + std::strerror(why);
        return nullptr;
    }
    struct stat status {};
    // Asks the descriptor and not the name, so the object judged is the one that was opened, even
    // if the name has since been given to another.
    if (fstat(fd, &status) != 0) {
        error = "cannot check shared memory " + name + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    const std::string problem = made ? std::string() : UserOnlyProblem(status);
    if (!problem.empty()) {
        error = Refusal(name, problem + "; whoever can reach it could read and set the points of every elevator");
        if (refused != nullptr) *refused = true;
        close(fd);
        return nullptr;
    }
    // A new object has 0 bytes and is grown to full size, which makes its cells read 0. A larger
    // one is left as it is, since cutting it would take memory from others that map it.
    if (status.st_size < static_cast<off_t>(kByteSize) && ftruncate(fd, static_cast<off_t>(kByteSize)) != 0) {
        error = "cannot size shared memory " + name + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, kByteSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        error = "cannot map shared memory " + name + ": " + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    // The object is kept open: its size is checked, and restored, for as long as it is mapped.
    if (!SharedImageGuard::Register(memory, kByteSize, fd)) {
        HostLog("shared memory " + name + " is mapped without its guard against shrinking");
    }
    return std::unique_ptr<CSharedIoImage>(new CSharedIoImage(static_cast<uint32_t*>(memory), fd));
}

std::unique_ptr<CSharedIoImage> CSharedIoImage::CreateLocal() {
    // The empty parentheses set each cell to 0. The descriptor -1 marks a private image, for which
    // CheckSize and RemoveName have nothing to do.
    return std::unique_ptr<CSharedIoImage>(new CSharedIoImage(new uint32_t[kCellCount](), -1));
}

// Takes over both the cells and the descriptor; the destructor releases them.
CSharedIoImage::CSharedIoImage(uint32_t* cells, int fd) : m_cells(cells), m_fd(fd) {}

CSharedIoImage::~CSharedIoImage() {
    if (m_fd < 0) {
        delete[] m_cells;
        return;
    }
    // The guard must go first: once unmapped, the address range may be given to something else,
    // and the handler would take a fault there for one in the image.
    SharedImageGuard::Unregister(m_cells);
    munmap(m_cells, kByteSize);
    close(m_fd);
}

// Removes the name only while it still leads to the object held here, judged by device and inode.
// If another copy has made a new object under the name, that one stays. Copies that have the old
// object mapped keep using it; later ones make their own.
bool CSharedIoImage::RemoveName() {
    if (m_fd < 0) return false;
    const std::string name = SharedName();
    struct stat held {};
    struct stat named {};
    if (fstat(m_fd, &held) != 0 || lstat((kShmFolder + name).c_str(), &named) != 0) return false;
    if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) return false;
    return shm_unlink(name.c_str()) == 0;
}

CSharedIoImage::SizeCheck CSharedIoImage::CheckSize(std::string& report) {
    if (m_fd < 0) return SizeCheck::Intact;
    const std::string name = SharedName();
    // Taken before the size is read: after a repair by the handler the size looks right again, and
    // only this count tells of the cut.
    const int repaired = SharedImageGuard::TakeRepairs(m_cells);
    struct stat status {};
    if (fstat(m_fd, &status) != 0) {
        report = "cannot check the size of shared memory " + name + ": " + std::strerror(errno);
        return SizeCheck::Failed;
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    const std::string lost =
        m_owner != 0 ? "; this copy's block " + std::to_string(m_owner) + " cannot be put back" : std::string();
    // Only a short object is resized; at full size the second test is not reached.
    if (size < kByteSize && ftruncate(m_fd, static_cast<off_t>(kByteSize)) != 0) {
        report = "another process shrank shared memory " + name + " to " + std::to_string(size) +
                 " bytes, and it cannot be restored: " + std::strerror(errno) + lost;
        return SizeCheck::Failed;
    }
    // Grown back by another copy before this one saw it short, the object still lost the cells behind the cut.
    const auto [inputs, outputs] = PutBackOwnBlock();
    // Three signs speak of a cut: a short size, a repair by the handler, or own cells that had to
    // be put back. With none of them the image counts as intact.
    if (size >= kByteSize && repaired == 0 && inputs + outputs == 0) return SizeCheck::Intact;
    if (size < kByteSize) {
        report = "another process shrank shared memory " + name + " to " + std::to_string(size) +
                 " bytes: restored to " + std::to_string(kByteSize) + " bytes";
    } else if (repaired != 0) {
        report = "another process shrank shared memory " + name + ": restored to " + std::to_string(kByteSize) +
                 " bytes when it was accessed";
    } else {
        report = "another process cut shared memory " + name + " and grew it again";
    }
    if (m_owner == 0) {
        report += "; the cells behind the cut read 0";
    } else {
        report += "; put back from this copy's own record: " + std::to_string(inputs) + " inputs and " +
                  std::to_string(outputs) + " outputs of block " + std::to_string(m_owner) +
                  " that read 0 (its initial inputs, the inputs and outputs since, the panel's lamps)";
    }
    return SizeCheck::Restored;
}

std::pair<int, int> CSharedIoImage::PutBackOwnBlock() {
    std::pair<int, int> counts{0, 0};
    // Without an owned block there may be no record to read.
    if (m_owner == 0) return counts;
    for (uint32_t cell = 0; cell < HostIo::kCellsPerBlock; ++cell) {
        const uint32_t value = m_record[cell].load();
        // Only a cell that reads 0 while the record holds something else is put back; a value that
        // stands in the image wins over the record.
        if (value == 0 || Load(m_owner, cell) != 0) continue;
        // Blocks lie one after another: cell 5 of block 2 is at 2 * kCellsPerBlock + 5.
        std::atomic_ref<uint32_t>(m_cells[static_cast<uint32_t>(m_owner) * HostIo::kCellsPerBlock + cell]).store(value);
        // Cells below kOutputBase count as inputs, the others as outputs; CheckSize names both
        // numbers in its report.
        ++(cell < HostIo::kOutputBase ? counts.first : counts.second);
    }
    return counts;
}

int32_t CSharedIoImage::Output(int instance, uint32_t point) const {
    // A block or point out of range reads as 0, the same as an output that is off.
    if (!IsBlock(instance) || !HostIo::IsPoint(point)) return 0;
    return static_cast<int32_t>(Load(instance, HostIo::kOutputBase + point));
}

void CSharedIoImage::ClearForStart(int instance) {
    if (!HostIo::IsInstance(instance)) return;
    // The bound is included, and the same points are cleared among inputs and outputs. Points
    // above it keep what they held.
    for (uint32_t point = 0; point <= HostIo::kClearedAtStart; ++point) {
        Store(instance, point, 0);
        Store(instance, HostIo::kOutputBase + point, 0);
    }
    // The cells a predecessor left are the copy's own as well.
    m_record = std::make_unique<std::atomic<uint32_t>[]>(HostIo::kCellsPerBlock);
    // Copied after the clearing, so the cleared points are recorded as 0 and PutBackOwnBlock does
    // not bring their old values back.
    for (uint32_t cell = 0; cell < HostIo::kCellsPerBlock; ++cell) m_record[cell].store(Load(instance, cell));
    // Set last, because an owner other than 0 tells PutBackOwnBlock that a filled record exists.
    m_owner = instance;
}

// Covers block 0 and, in a shared image, the blocks of the other copies as well.
void CSharedIoImage::ClearAll() {
    for (int block = 0; block < HostIo::kBlockCount; ++block) {
        for (uint32_t cell = 0; cell < HostIo::kCellsPerBlock; ++cell) Store(block, cell, 0);
    }
}
