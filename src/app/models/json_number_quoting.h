#pragma once

// The parser's number limits worked around (not for use outside models/):
// one integer beyond 64 bits or one real beyond the double range would cost
// the whole answer, so such a number is read as the text that spells it.

#include <optional>
#include <string>
#include <string_view>

// The text with every number token that the parser does not take (an
// integer beyond 64 bits, signed or unsigned when positive; a real beyond the
// double range, while one too small reads as zero) written as a JSON text of
// the same characters; nothing when there is none.
std::optional<std::string> quoteNumbersThatDoNotFit(std::string_view json);
