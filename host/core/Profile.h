// Values of an ini file's text, read as the platform's profile functions read them: section and key names
// without regard to case, blanks around names and values dropped, a value's one pair of double quotes
// removed; of two sections or keys of the same name the first counts. Lines that begin with ";" or "#" are
// comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Profile {

// The value of `key` in `section`; none when the text has no such key there.
std::optional<std::string> Value(std::string_view text, std::string_view section, std::string_view key);

}  // namespace Profile
