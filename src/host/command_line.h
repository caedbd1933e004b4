#pragma once

#include <string>
#include <vector>

// The unit of a UTF-16 text as the platform spells it: wchar_t is 16 bits on
// Windows only, so elsewhere the portable parts take char16_t.
#if defined(_WIN32)
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif

// A zero-terminated UTF-16 text as UTF-8. Null, empty or not well-formed
// UTF-16 (a lone surrogate) give an empty text.
std::string WideToUtf8(const WideChar *text);

// Every argument after the first (the program path), converted in order; an
// argument that cannot be converted becomes an empty text rather than being
// dropped, so the positions of the others do not move.
std::vector<std::string> ArgumentsFromWide(int count, const WideChar *const *arguments);

// The command-line arguments without the program path, as UTF-8 texts.
#if defined(_WIN32)
std::vector<std::string> CollectArguments(); // reads the process command line again
#else
std::vector<std::string> CollectArguments(int argc, char **argv);
#endif
