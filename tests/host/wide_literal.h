#pragma once

// A UTF-16 literal in the platform's wide type (wchar_t on Windows, char16_t
// elsewhere), for tests that run on both.
#if defined(_WIN32)
#define WIDE(text) L##text
#else
#define WIDE(text) u##text
#endif
