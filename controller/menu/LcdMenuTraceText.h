// The text of a trace line, byte for byte as vsnprintf formats it. The trace's formats are mostly plain
// text with "%d", "%u" and "%s": those are put together without parsing a format in the C library.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace lcdmenu {

// Writes into `line` of `size` bytes (at least 1) what vsnprintf writes of `format`, cut at `size - 1`
// characters; an empty line when vsnprintf fails. Plain text, "%%", "%d", "%i", "%u" and "%s" of a string
// are formatted here; a format with anything else, or a null string, is left to vsnprintf as a whole.
void TraceText_format(char* line, size_t size, const char* format, va_list arguments);

}  // namespace lcdmenu
