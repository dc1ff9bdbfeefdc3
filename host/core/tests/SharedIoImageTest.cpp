/*
 * Exercises the table of input and output cells that several processes share through a named
 * shared memory object. It holds five blocks of 610 32-bit words, each with 305 inputs followed by
 * 305 outputs. Tests of addressing and clearing use an image local to the process; the others open
 * a real object, whose name they put into an environment variable first, with the process number
 * in it so that parallel runs stay apart. These cover sharing, the repair after the object was
 * cut, the refusal of foreign objects and links, and the removal of the name.
 */
#include "host/core/SharedIoImage.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/core/IoPoints.h"
#include "host/core/tests/NotOwnFiles.h"

namespace {

// Every cell of every block, read as inputs 0..304 and outputs 0..304.
std::vector<int32_t> AllCells(const CSharedIoImage& image) {
    std::vector<int32_t> cells;
    for (int block = 0; block < HostIo::kBlockCount; ++block) {
        for (uint32_t point = 0; point <= HostIo::kLastPoint; ++point) {
            cells.push_back(image.Input(block, point));
            cells.push_back(image.Output(block, point));
        }
    }
    return cells;
}

}  // namespace

TEST(SharedIoImage, InputAndOutputOfOnePointAreSeparateCells) {
    auto image = CSharedIoImage::CreateLocal();
    ASSERT_TRUE(image->SetInput(2, 7, 1));
    // A cell holds a whole number, not just on or off, so 200 has to come back unchanged.
    ASSERT_TRUE(image->SetOutput(2, 7, 200));
    EXPECT_EQ(image->Input(2, 7), 1);
    EXPECT_EQ(image->Output(2, 7), 200);
    EXPECT_EQ(image->Input(1, 7), 0);
    EXPECT_EQ(image->Input(3, 7), 0);
}

TEST(SharedIoImage, RefusesWhatLiesOutsideABlock) {
    struct Case {
        const char* name;
        bool output;
        int instance;
        uint32_t point;
    };
    // Output 400 of block 1 would be word 610 + 305 + 400 = 1315, and block 2 starts at 1220,
    // hence its input 95. The point therefore has to be checked against its own range, not against
    // the size of the image. It also has to be checked before any addition: in 32 bits the huge
    // point would wrap to 1220 + 305 - 1 = 1524, which is input 304 of block 2.
    const Case cases[] = {
        {"output 400 would be input 95 of the next block", true, 1, 400},
        {"input 305 would be output 0", false, 1, 305},
        {"output 305 would be the next block's input 0", true, 4, 305},
        {"block 0 belongs to no instance", false, 0, 5},
        {"block 5 does not exist", true, 5, 5},
        {"a negative block", false, -1, 5},
        {"a huge point", true, 2, 0xffffffffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new image for each case, so that a stray value found below can only come from this
        // case's write.
        auto image = CSharedIoImage::CreateLocal();
        const bool written =
            c.output ? image->SetOutput(c.instance, c.point, 9) : image->SetInput(c.instance, c.point, 9);
        EXPECT_FALSE(written);
        // The whole image is searched, because a wrongly computed address could fall into another
        // block.
        for (const int32_t cell : AllCells(*image)) ASSERT_EQ(cell, 0);
        // A read outside a block gives 0 and does not fail, so a caller cannot tell it from a cell
        // that holds 0.
        EXPECT_EQ(c.output ? image->Output(c.instance, c.point) : image->Input(c.instance, c.point), 0);
    }
}

TEST(SharedIoImage, StartOfACopyClearsPointsUpTo275OfItsOwnBlock) {
    auto image = CSharedIoImage::CreateLocal();
    // 275 and 276 lie on either side of the limit, and 304 is the last point. Block 2 gets the
    // same inputs to show that the clearing stays within block 3.
    for (const uint32_t point : {1u, 275u, 276u, 304u}) {
        image->SetInput(3, point, 1);
        image->SetOutput(3, point, 1);
        image->SetInput(2, point, 1);
    }
    image->ClearForStart(3);
    EXPECT_EQ(image->Input(3, 1), 0);
    EXPECT_EQ(image->Output(3, 275), 0);
    EXPECT_EQ(image->Input(3, 276), 1);
    EXPECT_EQ(image->Output(3, 304), 1);
    EXPECT_EQ(image->Input(2, 1), 1);
    // Unlike ClearForStart, this also reaches the points above 275 and the other blocks.
    image->ClearAll();
    for (const int32_t cell : AllCells(*image)) ASSERT_EQ(cell, 0);
}

TEST(SharedIoImage, EveryMappingOfTheNamedObjectSeesTheSameCells) {
    const std::string name = "VellomarinGUI.test." + std::to_string(getpid());
    // The variable has to be set before SharedName or OpenShared is called, since the name is
    // taken from it.
    setenv(CSharedIoImage::kNameVariable, name.c_str(), 1);
    EXPECT_EQ(CSharedIoImage::SharedName(), "/" + name);
    std::string error;
    auto first = CSharedIoImage::OpenShared(error);
    auto second = CSharedIoImage::OpenShared(error);
    ASSERT_TRUE(first && second) << error;
    first->SetOutput(4, 304, 77);
    EXPECT_EQ(second->Output(4, 304), 77);

    struct stat status {};
    // Linux shows shared memory objects as files under /dev/shm, so size and mode can be checked
    // from outside the class.
    ASSERT_EQ(stat(("/dev/shm/" + name).c_str(), &status), 0);
    EXPECT_EQ(status.st_size, static_cast<off_t>(CSharedIoImage::kByteSize));
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Output n of block b is the little-endian word 610 b + 305 + n.
    const int fd = open(("/dev/shm/" + name).c_str(), O_RDONLY);
    uint8_t bytes[4] = {};
    // Word 4 * 610 + 305 + 304 = 3049 is the last one of the object: it starts at byte 12196 and
    // ends at 12200. This pins the layout that other processes rely on.
    ASSERT_EQ(pread(fd, bytes, 4, (4 * 610 + 305 + 304) * 4), 4);
    close(fd);
    EXPECT_EQ(bytes[0], 77);
    shm_unlink(("/" + name).c_str());
    unsetenv(CSharedIoImage::kNameVariable);
}

TEST(SharedIoImage, AnObjectShrunkByAnotherProcessIsRestored) {
    const std::string name = "VellomarinGUI.shrink." + std::to_string(getpid());
    setenv(CSharedIoImage::kNameVariable, name.c_str(), 1);
    std::string error;
    auto image = CSharedIoImage::OpenShared(error);
    ASSERT_TRUE(image) << error;
    image->SetInput(1, 7, 5);
    image->SetOutput(4, 304, 77);
    // Opens the object through a descriptor of its own, as another process would, so the image
    // learns nothing of the cut. The assertions in here leave the lambda only, not the test.
    const auto shrink = [&](off_t size) {
        const int fd = shm_open(("/" + name).c_str(), O_RDWR, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    };
    const auto objectSize = [&] {
        struct stat status {};
        return stat(("/dev/shm/" + name).c_str(), &status) == 0 ? status.st_size : -1;
    };
    std::string report;

    // Found by the housekeeping check before any access.
    shrink(2 * 610 * 4);  // blocks 0 and 1 stay
    // The check has to come before any read of the cells, because an access behind the cut would
    // start the other repair, tested further down.
    EXPECT_EQ(image->CheckSize(report), CSharedIoImage::SizeCheck::Restored);
    EXPECT_NE(report.find("to 4880 bytes: restored to 12200 bytes"), std::string::npos) << report;
    EXPECT_EQ(objectSize(), static_cast<off_t>(CSharedIoImage::kByteSize));
    EXPECT_EQ(image->Input(1, 7), 5);     // in front of the cut
    EXPECT_EQ(image->Output(4, 304), 0);  // behind it

    // Repaired by the access that faults, and reported by the next check.
    shrink(0);
    // With a size of 0 nothing backs the mapping, and such a write raises SIGBUS. It must
    // nevertheless return with the object at full size and the 9 stored.
    image->SetOutput(4, 304, 9);
    EXPECT_EQ(image->Output(4, 304), 9);
    // The size comes back, the contents do not: this cut lay in front of every cell, so the 5 that
    // outlived the first one is gone.
    EXPECT_EQ(image->Input(1, 7), 0);
    EXPECT_EQ(objectSize(), static_cast<off_t>(CSharedIoImage::kByteSize));
    EXPECT_EQ(image->CheckSize(report), CSharedIoImage::SizeCheck::Restored);
    EXPECT_NE(report.find("restored to 12200 bytes when it was accessed"), std::string::npos) << report;
    // A repair is reported once; the next check finds nothing new.
    EXPECT_EQ(image->CheckSize(report), CSharedIoImage::SizeCheck::Intact);

    // An image of the process's own has nothing to check.
    EXPECT_EQ(CSharedIoImage::CreateLocal()->CheckSize(report), CSharedIoImage::SizeCheck::Intact);
    image.reset();
    shm_unlink(("/" + name).c_str());
    unsetenv(CSharedIoImage::kNameVariable);
}

TEST(SharedIoImage, AnObjectThatIsNotTheUsersOwnIsRefused) {
    const std::string name = "VellomarinGUI.foreign." + std::to_string(getpid());
    setenv(CSharedIoImage::kNameVariable, name.c_str(), 1);
    const std::string path = "/" + name;
    ForEachNotOwnFile(
        [&] {
            // O_EXCL fails on a name that exists, so each round needs the shm_unlink at the end of
            // the second function.
            const int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
            // The object gets its full size, so that a wrong size cannot be the reason for the
            // refusal.
            if (fd >= 0 && ftruncate(fd, static_cast<off_t>(CSharedIoImage::kByteSize)) != 0) return -1;
            return fd;
        },
        [&](const char* problem) {
            std::string error;
            bool refused = false;
            EXPECT_EQ(CSharedIoImage::OpenShared(error, &refused), nullptr);
            // The flag tells a refusal from other failures to open, which a null result alone does
            // not.
            EXPECT_TRUE(refused);
            EXPECT_NE(error.find(problem), std::string::npos) << error;
            shm_unlink(path.c_str());
        });
    unsetenv(CSharedIoImage::kNameVariable);
}

// A link at the object's name is not followed, so the copy would run apart from its group: refused, even
// when it points at an object of this user's own.
TEST(SharedIoImage, ALinkAtTheObjectsNameIsRefused) {
    const std::string name = "VellomarinGUI.link." + std::to_string(getpid());
    const std::string target = name + ".target";
    setenv(CSharedIoImage::kNameVariable, target.c_str(), 1);
    std::string error;
    // Opening it once creates the target as a proper object of this user, which leaves the link
    // itself as the reason for the refusal below.
    ASSERT_TRUE(CSharedIoImage::OpenShared(error)) << error;
    ASSERT_EQ(symlink(("/dev/shm/" + target).c_str(), ("/dev/shm/" + name).c_str()), 0);
    setenv(CSharedIoImage::kNameVariable, name.c_str(), 1);
    bool refused = false;
    EXPECT_EQ(CSharedIoImage::OpenShared(error, &refused), nullptr);
    EXPECT_TRUE(refused);
    EXPECT_NE(error.find("is refused: it is a symbolic link (of uid " + std::to_string(geteuid()) + ")"),
              std::string::npos)
        << error;
    // Unlinking the link's name removes the link and not what it points at, so the target needs a
    // call of its own.
    shm_unlink(("/" + name).c_str());
    shm_unlink(("/" + target).c_str());
    unsetenv(CSharedIoImage::kNameVariable);
}

// The last copy removes the object's name only while it names the object it maps.
TEST(SharedIoImage, OnlyTheImagesOwnNameIsRemoved) {
    const std::string name = "VellomarinGUI.remove." + std::to_string(getpid());
    setenv(CSharedIoImage::kNameVariable, name.c_str(), 1);
    std::string error;
    auto old = CSharedIoImage::OpenShared(error);
    ASSERT_TRUE(old) << error;
    // This removes the name while the old mapping lives on, so the next OpenShared creates a
    // second object under the same name.
    ASSERT_EQ(shm_unlink(("/" + name).c_str()), 0);
    auto remade = CSharedIoImage::OpenShared(error);
    ASSERT_TRUE(remade) << error;
    // The name now stands for the second object; removing it here would take it away from the
    // copies that use that one.
    EXPECT_FALSE(old->RemoveName());
    EXPECT_EQ(access(("/dev/shm/" + name).c_str(), F_OK), 0);
    EXPECT_TRUE(remade->RemoveName());
    EXPECT_NE(access(("/dev/shm/" + name).c_str(), F_OK), 0);
    EXPECT_FALSE(CSharedIoImage::CreateLocal()->RemoveName());
    unsetenv(CSharedIoImage::kNameVariable);
}

// Another process cuts the object and grows it again: the owner sees no fault, yet the cells behind the cut
// read 0. The owner puts back its own block (what it wrote, and what a predecessor left); the cells in front
// of the cut, and the other blocks, are left as they are.
TEST(SharedIoImage, TheOwnerPutsBackItsBlockAfterACut) {
    const std::string name = "VellomarinGUI.putback." + std::to_string(getpid());
    setenv(CSharedIoImage::kNameVariable, name.c_str(), 1);
    std::string error;
    auto image = CSharedIoImage::OpenShared(error);
    ASSERT_TRUE(image) << error;
    // Point 300 lies above 275, so the ClearForStart that follows leaves it alone.
    image->SetInput(3, 300, 4);  // a predecessor's, kept at the start
    image->ClearForStart(3);
    image->SetInput(3, HostIo::IN_POWER_SUPPLY, 1);
    image->SetInput(3, HostIo::IN_CAR_NODE_ACTIVE, 1);
    image->SetOutput(3, 304, 9);
    image->SetOutput(3, 20, 1);
    image->SetOutput(3, 20, 0);  // written back to 0: stays 0
    image->SetInput(4, 7, 5);    // another copy's block
    std::string report;
    ASSERT_EQ(image->CheckSize(report), CSharedIoImage::SizeCheck::Intact);

    const int fd = shm_open(("/" + name).c_str(), O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 0), 0);
    // The size is right again before the image looks, so the cut can be recognised by the contents
    // only.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(CSharedIoImage::kByteSize)), 0);
    close(fd);
    EXPECT_EQ(image->Input(3, HostIo::IN_POWER_SUPPLY), 0);

    EXPECT_EQ(image->CheckSize(report), CSharedIoImage::SizeCheck::Restored);
    EXPECT_NE(report.find("cut shared memory"), std::string::npos) << report;
    // The inputs are the two named ones and the predecessor's 300; the output is 304. Output 20
    // was last written as 0, which is what it reads after the cut, so it is not counted.
    EXPECT_NE(report.find("3 inputs and 1 outputs of block 3"), std::string::npos) << report;
    EXPECT_EQ(image->Input(3, HostIo::IN_POWER_SUPPLY), 1);
    EXPECT_EQ(image->Input(3, HostIo::IN_CAR_NODE_ACTIVE), 1);
    EXPECT_EQ(image->Input(3, 300), 4);
    EXPECT_EQ(image->Output(3, 304), 9);
    EXPECT_EQ(image->Output(3, 20), 0);
    EXPECT_EQ(image->Input(4, 7), 0);  // put back by its own copy
    // Another mapping's write of a value into the block is no cut: it stays.
    auto other = CSharedIoImage::OpenShared(error);
    ASSERT_TRUE(other) << error;
    // A cut leaves zeros, and 7 is none, so the check must not put the owner's earlier 1 back over
    // it.
    other->SetInput(3, HostIo::IN_POWER_SUPPLY, 7);
    EXPECT_EQ(image->CheckSize(report), CSharedIoImage::SizeCheck::Intact);
    EXPECT_EQ(image->Input(3, HostIo::IN_POWER_SUPPLY), 7);
    other.reset();
    image.reset();
    shm_unlink(("/" + name).c_str());
    unsetenv(CSharedIoImage::kNameVariable);
}
