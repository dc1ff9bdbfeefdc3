// Feeds arbitrary setup lines to the parameter reader: the bytes before the first '=' are the key, the
// rest the value. Built for libFuzzer, or with a driver of its own that feeds random lines for a while.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "controller/menu/LcdMenu.h"
#include "controller/system/params/ParameterRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LcdMenu menu = [] {
        ParameterRecords_setDefaults();
        LcdMenu m{};
        m.debugLevel = 1;
        return m;
    }();
    const std::string line(reinterpret_cast<const char*>(data), size);
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return 0;
    // Key and value reach the reader as C strings: an embedded terminator ends them.
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    LcdMenu_setParameter(&menu, key.c_str(), value.c_str());
    return 0;
}

#ifdef SETUP_FUZZ_STANDALONE
namespace {

// Pieces that random lines are joined from: keys, family names, digits, signs, blanks and number forms.
const char* const PIECES[] = {"ordr",
                              "locCB",
                              "ExInp",
                              "StdInp",
                              "flrNo",
                              "flrId",
                              "flrOrdr",
                              "EXINFlr",
                              "dsblFlr",
                              "insDstUp",
                              "lang",
                              "DrSelctv",
                              "=",
                              "-",
                              "+",
                              " ",
                              "\t",
                              "\r\n",
                              "0",
                              "1",
                              "9",
                              "14",
                              "15",
                              "16",
                              "017",
                              "255",
                              "256",
                              "4294967296",
                              "1e39",
                              ".",
                              "e",
                              "inf",
                              "nan",
                              "x",
                              "%s",
                              "%n",
                              "99999999999999999999"};

}  // namespace

int main(int argc, char** argv) {
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10;
    std::mt19937 random(12345);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(seconds, 1L));
    unsigned long lines = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (int batch = 0; batch < 1000; ++batch, ++lines) {
            std::string line;
            const int pieces = static_cast<int>(random() % 6) + 1;
            for (int i = 0; i < pieces; ++i) {
                if (random() % 4 == 0) {
                    line += static_cast<char>(random() % 256);
                } else {
                    line += PIECES[random() % std::size(PIECES)];
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        }
    }
    std::printf("setup_line_fuzz: %lu lines\n", lines);
    return 0;
}
#endif
