#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string_view>

// Turns bytes received from the network into text, tolerating servers that
// send Latin-1 or damaged UTF-8: strict UTF-8 when the bytes are valid;
// otherwise lenient UTF-8 (one U+FFFD per malformed sequence) when at least
// ten high bytes stand for each replacement character, else Latin-1.
QString decoderTexteReseau(QByteArrayView bytes);

// The same text as UTF-8 bytes, for a JSON parser. Valid UTF-8 comes back
// unchanged without being decoded, which keeps large answers cheap.
QByteArray networkTextUtf8(const QByteArray &bytes);

// Strict UTF-8 validation (no overlong forms, surrogates or code points past
// U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

// UTF-8 decoding where each maximal ill-formed subsequence becomes one U+FFFD
// (the WHATWG Encoding Standard's replacement practice).
QString decodeUtf8Lenient(QByteArrayView bytes);

// The white space of utils/whitespace.h (`isWhitespace`), for code points and
// UTF-8 bytes.
bool isTrimSpace(char32_t c);
QStringView trimSpaces(QStringView text);
// The same on valid UTF-8. Damaged bytes are read as some code point, never
// past the text's ends: a caller that trims them checks what it cut off.
std::string_view trimSpacesUtf8(std::string_view text);
