/*
 * Follows a setup file from its bytes to the controller's entry. ParseLine is tried alone on
 * single pieces and sorts them into parameters, invalid lines and empty ones; Load then runs on
 * real files against a CHostCore whose entry records what it is handed. The entry also counts how
 * deep it is locked, which shows that parameters are passed under the lock and that messages are
 * reported outside it.
 */
#include "host/core/SetupFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "host/core/HostCore.h"
#include "host/core/tests/FakeEntry.h"

namespace {

using SetupFile::LineKind;

// Records the parameter lines and whether the controller's lock is held at each call.
class CSetupEntry : public CFakeEntry {
public:
    struct CParameter {
        std::string key;
        std::string value;
        bool locked;
        bool operator==(const CParameter&) const = default;
    };
    // The count rises after the base class has locked and falls before it unlocks, so a depth
    // above 0 means that the lock is held.
    void Lock() override {
        CFakeEntry::Lock();
        ++depth;
    }
    void Unlock() override {
        --depth;
        CFakeEntry::Unlock();
    }
    bool SetParameter(const char* key, const char* value) override {
        parameters.push_back({key, value, depth > 0});
        // The controller's floor-node keys: "flrNo3=2" puts node 3 on floor 2 of the main side.
        if (std::string(key) == "flrNo3") floorNodes[3] = {static_cast<int8_t>(std::stoi(value)), 1};
        // False comes back for every key, and Load must still hand over the lines that follow and
        // return true.
        return false;
    }
    std::vector<CParameter> parameters;
    int depth = 0;
};

class SetupFileLoad : public ::testing::Test {
protected:
    SetupFileLoad() : image(CSharedIoImage::CreateLocal()), host(*image, 1, entry, nullptr, nullptr) {}
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& bytes) {
        std::filesystem::create_directories(folder);
        const std::string path = (folder / "setup.txt").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    bool Load(const std::string& path) {
        return SetupFile::Load(
            path, host,
            [this](const std::string& message) {
                messages.push_back(message);
                // Stays true once set, so a single check after the load covers all messages.
                lockedAtMessage = lockedAtMessage || entry.depth > 0;
            },
            error);
    }

    // The process number keeps test programs that run at the same time from removing each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("setup-file-test-" + std::to_string(::getpid()));
    // host is constructed from entry and from the image, so both are declared before it and are
    // destroyed after it.
    CSetupEntry entry;
    std::unique_ptr<CSharedIoImage> image;
    CHostCore host;
    std::vector<std::string> messages;
    bool lockedAtMessage = false;
    std::string error;
};

}  // namespace

TEST(SetupLine, SplitsAtTheFirstEqualsSignAndCutsTrailingBlanksOnly) {
    struct Case {
        const char* name;
        std::string piece;
        LineKind kind;
        const char* key;
        const char* value;
        const char* text;
    };
    // Blanks are cut from the end of the key and of the value, never from their start, while text
    // keeps the whole line up to its first line end character. The NUL case passes its length of
    // 7, because the string would otherwise stop after "ke"; its text shows the byte as a
    // backslash and a zero, so that a message can print it.
    const Case cases[] = {
        {"carriage return and line feed", "drTmCls=5\r\n", LineKind::Parameter, "drTmCls", "5", "drTmCls=5"},
        {"line feed only", "a=b\n", LineKind::Parameter, "a", "b", "a=b"},
        {"no line end", "a=b", LineKind::Parameter, "a", "b", "a=b"},
        {"blanks around key and value", "  key \t=  value \t\v\r\n", LineKind::Parameter, "  key", "  value",
         "  key \t=  value \t\v"},
        {"second equals sign in the value", "a=b=c\n", LineKind::Parameter, "a", "b=c", "a=b=c"},
        {"cut at a carriage return inside", "a=b\rc=d\n", LineKind::Parameter, "a", "b", "a=b"},
        {"equals sign first", "=5\n", LineKind::Invalid, "", "", "=5"},
        {"nothing after the equals sign", "key=\r\n", LineKind::Invalid, "", "", "key="},
        {"only blanks after the equals sign", "key=  \n", LineKind::Invalid, "", "", "key=  "},
        {"only blanks before the equals sign", "  =5\n", LineKind::Invalid, "", "", "  =5"},
        {"no equals sign", "key\n", LineKind::Invalid, "", "", "key"},
        {"only blanks", "   \n", LineKind::Invalid, "", "", "   "},
        {"NUL byte", std::string("ke\0y=5\n", 7), LineKind::Invalid, "", "", "ke\\0y=5"},
        {"empty line", "\r\n", LineKind::Empty, "", "", ""},
        {"empty piece", "", LineKind::Empty, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SetupFile::CSetupLine line = SetupFile::ParseLine(c.piece);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.key, c.key);
        EXPECT_EQ(line.value, c.value);
        EXPECT_EQ(line.text, c.text);
    }
    EXPECT_EQ(SetupFile::InvalidLineMessage("=5"), "Parameter '=5' not valid!");
}

TEST_F(SetupFileLoad, HandsEveryParameterLineOverAndReportsEachBadOneInOrder) {
    ASSERT_TRUE(Load(Write("drTmCls=5\r\n\r\n=7\r\nflrNo3 = 2 \r\nbad line\nlocCB=1")));
    // The value of flrNo3 keeps its leading blank, which std::stoi skips in the entry's
    // SetParameter, so node 3 still gets floor 2. The blank line yields neither a parameter nor a
    // message.
    EXPECT_EQ(entry.parameters, (std::vector<CSetupEntry::CParameter>{
                                    {"drTmCls", "5", true}, {"flrNo3", " 2", true}, {"locCB", "1", true}}));
    EXPECT_EQ(messages, (std::vector<std::string>{"Parameter '=7' not valid!", "Parameter 'bad line' not valid!"}));
    EXPECT_FALSE(lockedAtMessage) << "a message waits for the user: the controller must not wait with it";
    EXPECT_EQ(host.FloorNodes().NodeAt(2, 1), 3) << "the floor nodes are mapped anew after the file";
}

TEST_F(SetupFileLoad, LongLinesAreReadInPiecesOf255Characters) {
    // With "k=" the line has 300 characters. The first piece takes 255 of them, which leaves a
    // value of 253; the other 45 form a piece without an equals sign and are reported as a bad
    // line.
    const std::string longValue(298, 'v');
    // The line feed left over is a piece of its own that parses as an empty line, so it causes no
    // message.
    const std::string exact = "k=" + std::string(252, 'w');  // 254 characters, then CR in the piece, LF after
    ASSERT_TRUE(Load(Write("k=" + longValue + "\n" + exact + "\r\n" + "last=1\n")));
    ASSERT_EQ(entry.parameters.size(), 3u);
    EXPECT_EQ(entry.parameters[0].value, std::string(253, 'v'));
    EXPECT_EQ(entry.parameters[1].value, std::string(252, 'w'));
    EXPECT_EQ(entry.parameters[2].key, "last");
    EXPECT_EQ(messages, (std::vector<std::string>{"Parameter '" + std::string(45, 'v') + "' not valid!"}));
}

TEST_F(SetupFileLoad, AFileThatCannotBeOpenedOrReadIsReported) {
    EXPECT_FALSE(Load((folder / "missing.txt").string()));
    EXPECT_EQ(error, "Error reading from file! \nNo such file or directory");
    std::filesystem::create_directories(folder);
    // On Linux a folder can be opened for reading and the read then fails, so this reaches the
    // second kind of failure, after the open.
    EXPECT_FALSE(Load(folder.string()));
    EXPECT_EQ(error, "Error reading from file! \nIs a directory");
    EXPECT_TRUE(entry.parameters.empty());
    EXPECT_TRUE(messages.empty());
}
