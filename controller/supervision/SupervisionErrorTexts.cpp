// The error texts on the display: the full four lines, or the title alone on the bottom line.
#include <array>
#include <string>
#include <string_view>

#include "controller/menu/LcdMenu.h"
#include "controller/supervision/ErrorTexts.h"
#include "controller/supervision/Supervision.h"
#include "controller/system/IoInterfaceHooks.h"

namespace {

// With the title alone, only this row is written and the three rows above keep what they show.
constexpr int32_t TITLE_ONLY_ROW = 4;
constexpr int32_t FIRST_COLUMN = 1;

void writeRow(const Supervision* me, int32_t row, std::string_view text) {
    // The text goes in as an argument, so a percent sign in it is printed as it stands, and the
    // precision bounds it, so a view without a terminating zero is fine.
    LcdMenu_writeLine(me->itsLcdMenu, row, FIRST_COLUMN, "%.*s", static_cast<int>(text.size()), text.data());
}

// A family format with its "%s" and "%<width>s" taken by `first`, then `second`, right-aligned in the width.
std::string formatFamilyLine(std::string_view format, std::string_view first, std::string_view second) {
    std::string line;
    const std::array<std::string_view, 2> args = {first, second};
    // Arguments are taken in order of appearance; a third placeholder finds none left and becomes
    // empty text.
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            line += format[i];
            continue;
        }
        // The width stays 0 without digits, which means no padding: "%4s" with "7" gives three
        // spaces and the 7, while "%s" gives just the 7.
        std::size_t width = 0;
        std::size_t j = i + 1;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') width = width * 10 + (format[j++] - '0');
        // Not a placeholder: only the percent sign is copied here, and the loop carries on with
        // the character after it, so "5% up" comes out unchanged.
        if (j >= format.size() || format[j] != 's') {
            line += format[i];
            continue;
        }
        const std::string_view arg = next < args.size() ? args[next++] : std::string_view{};
        // An argument longer than the width is kept whole, so the line can grow beyond its layout.
        if (arg.size() < width) line.append(width - arg.size(), ' ');
        line += arg;
        i = j;
    }
    return line;
}

}  // namespace

void Supervision_writeErrorLines(Supervision* me, uint8_t full, const char* title, const char* line2, const char* line3,
                                 const char* line4) {
    if (full != 1) {
        writeRow(me, TITLE_ONLY_ROW, title ? title : "");
        return;
    }
    const std::array<const char*, 4> lines = {title, line2, line3, line4};
    // The array holds four lines, so LCD_ROWS must not exceed 4. A null line is written as empty
    // text.
    for (int32_t row = 1; row <= LCD_ROWS; ++row) writeRow(me, row, lines[row - 1] ? lines[row - 1] : "");
}

void Supervision_writeErrorLinesFormatted(Supervision* me, uint8_t full, const char* fmt1, const char* fmt2,
                                          const char* fmt3, const char* fmt4, const char* floorText,
                                          const char* codeText) {
    const std::array<const char*, 4> formats = {fmt1, fmt2, fmt3, fmt4};
    std::array<std::string, 4> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line starts again with the floor text, so a line with a single placeholder gets the
        // floor and never the code.
        lines[i] = formatFamilyLine(formats[i] ? formats[i] : "", floorText ? floorText : "", codeText ? codeText : "");
    }
    Supervision_writeErrorLines(me, full, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), lines[3].c_str());
}

void Supervision_showErrorText(Supervision* me, ErrorNumber number, uint8_t full) {
    if (!me) return;
    // Only the low byte of the hook's answer counts, and 0 keeps the number.
    // Supervision_registerError remaps in the same way before it records.
    const uint32_t remapped =
        IoInterface_phaseFailHook(me->itsIoInterface, IO_HOOK_ERROR_NUMBER, static_cast<int32_t>(number)) & 0xFFu;
    if (remapped != 0) number = remapped;
    const ErrorText* text = ErrorTexts_find(number);
    if (!text) return;
    if (const ErrorTextFamily* family = ErrorTexts_family(number)) {
        char code[ERROR_CODE_SIZE];
        Supervision_formatErrorCode(me, number, code);
        // The code buffer is zero-filled first, so a code shorter than two characters gives an
        // empty floor text.
        const char floorText[2] = {code[1], '\0'};
        // The copies supply the terminating zero that the const char pointers need and a string
        // view does not promise.
        const std::string f[4] = {std::string(family->formats[0]), std::string(family->formats[1]),
                                  std::string(family->formats[2]), std::string(family->formats[3])};
        Supervision_writeErrorLinesFormatted(me, full, f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(),
                                             floorText, code);
        return;
    }
    const std::string title(text->title);
    const std::string d[3] = {std::string(text->details[0]), std::string(text->details[1]),
                              std::string(text->details[2])};
    Supervision_writeErrorLines(me, full, title.c_str(), d[0].c_str(), d[1].c_str(), d[2].c_str());
}
