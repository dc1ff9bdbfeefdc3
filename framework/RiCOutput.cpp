#include "framework/RiCOutput.h"

#include <cstdio>
#include <mutex>

namespace {

// One lock for both streams, so that every line stays whole; usable before and after the framework runs.
std::mutex& outputLock()
{
    static std::mutex lock;
    return lock;
}

void printLine(std::FILE* stream, const char* text)
{
    if (text == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(outputLock());
    std::fprintf(stream, "%s\n", text);
    std::fflush(stream);
}

} // namespace

void RiCOutput_init() { outputLock(); }

void RiCOutput_cleanup() {}

void RiCOutput_printError(const char* text) { printLine(stderr, text); }

void RiCOutput_print(const char* text) { printLine(stdout, text); }
