/*
 * Finds one key's value in a single pass over the text, with no table built: each line is cut off
 * the front, trimmed and judged, and the first match ends the search. The helpers hand out views
 * into the caller's text; a copy is made only of the value returned.
 */
#include "host/core/Profile.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The size test keeps a value that is a lone quote mark from counting as both ends of a pair.
std::string_view Unquoted(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

std::optional<std::string> Profile::Value(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    bool seen = false;  // the section was found: a later one of the same name does not count
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        // The cap serves a last line without a line feed: there end equals the size, and end + 1
        // would lie past the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (seen) return std::nullopt;
            const size_t close = line.find(']');
            inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
            seen = inSection;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string_view::npos || !SameName(Trim(line.substr(0, equals)), key)) continue;
        // Blanks go before the quotes do, so blanks inside the quotes stay part of the value.
        return std::string(Unquoted(Trim(line.substr(equals + 1))));
    }
    return std::nullopt;
}
