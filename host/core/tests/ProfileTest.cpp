/*
 * Searches profile texts in INI form for one key of one section, first directly through
 * Profile::Value and then through CSerialDevices, which takes its COM1 and COM2 paths from such a
 * text. In the table nullopt means that the key was not found, while an empty string means that it
 * was found without a value.
 */
#include "host/core/Profile.h"

#include <gtest/gtest.h>

#include "host/core/SerialDevices.h"

TEST(Profile, SectionsAndKeysAreFoundWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> value;
    };
    // Each text is asked for COM1 of Serial. The first match decides for sections as well as for
    // keys: with two Serial sections the second is not searched, so its COM1 gives nullopt.
    const Case cases[] = {
        {"as written", "[Serial]\nCOM1=/dev/pts/3\n", "/dev/pts/3"},
        {"lower case", "[serial]\ncom1=/dev/pts/3\n", "/dev/pts/3"},
        {"mixed case, blanks and a Windows line end", "  [ sERIAL ]\r\n  Com1 = /dev/pts/3 \r\n", "/dev/pts/3"},
        {"quotes", "[Serial]\nCOM1=\"/dev/pts/3\"\n", "/dev/pts/3"},
        {"a comma stays in the value", "[Serial]\nCOM1=/dev/odd,name\n", "/dev/odd,name"},
        {"an empty value", "[Serial]\nCOM1=\n", ""},
        {"the last line without a line end", "[Window]\nx=1\n[Serial]\nCOM1=/dev/a", "/dev/a"},
        {"the first of two keys", "[Serial]\ncom1=/dev/a\nCOM1=/dev/b\n", "/dev/a"},
        {"the first of two sections", "[Serial]\nCOM2=/dev/b\n[SERIAL]\nCOM1=/dev/a\n", std::nullopt},
        {"another section's key", "[Window]\nCOM1=/dev/a\n[Serial]\n", std::nullopt},
        {"a key before any section", "COM1=/dev/a\n[Serial]\n", std::nullopt},
        {"a comment", "[Serial]\n;COM1=/dev/a\n# COM1=/dev/b\n", std::nullopt},
        {"a longer key", "[Serial]\nCOM10=/dev/a\n", std::nullopt},
        {"no such section", "[Serial2]\nCOM1=/dev/a\n", std::nullopt},
        {"an empty text", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Profile::Value(c.text, "Serial", "COM1"), c.value);
    }
}

TEST(Profile, TheSerialDevicesAreReadWithoutRegardToCase) {
    std::vector<std::string> reports;
    CSerialDevices devices;
    devices.ConfigureFromIni("[serial]\ncom1=/dev/pts/3\nCom2=ttyUSB0\n",
                             [&reports](const std::string& text) { reports.push_back(text); });
    EXPECT_EQ(devices.Path(1), "/dev/pts/3");
    // ttyUSB0 does not begin with a slash, so port 2 keeps its default, while the good COM1 entry
    // beside it still takes effect.
    EXPECT_EQ(devices.Path(2), "/dev/ttyS1");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("COM2=\"ttyUSB0\" is not an absolute device path"), std::string::npos) << reports[0];
}
