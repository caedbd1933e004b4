#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A programme title or description of the provider's guide, which arrives
// either plain or base64-encoded (of UTF-8 or of Latin-1 text), trimmed and
// decoded.
//
// A plain one-word title can look like base64 ("News", "Football", "ITV1"):
// such a word stays as it is unless the text is base64 for certain (it ends
// with "=" padding) or is not shaped like a word (cases mixed inside, digits
// between letters: "VGVsZSBtYXRpbg") and decodes to text that reads like a
// title. The decoded text is never taken when it holds control characters.
QString decodeGuideField(QStringView field);

// The titles and descriptions of one guide answer, each trimmed and decoded.
// A provider that encodes its guide encodes every text of it, so the answer
// is judged whole: when every text decodes from base64 to readable text and
// one of them is base64 for certain (padded, or several words once decoded),
// all are decoded, short ones such as "MTIz" ("123") included; when any text
// cannot be base64 (a space, a length that is no multiple of four), all stay
// as they are, "StarWars" included. Only an answer that tells neither way is
// judged field by field (decodeGuideField).
QStringList decodeGuideAnswer(const QStringList &fields);

// A guide text as a line of the interface shows it. A text wholly in one
// direction keeps it. One that mixes scripts of both directions (an Arabic
// title before a French sentence) reads in the interface's direction, each
// of its parts (split at a dash, a bar or a dot between spaces) isolated in
// its own, so that a part's punctuation stays with it:
// "نشرة الأخبار — programme n°309." in a French line reads with the Arabic
// title first and the full stop after "309". Direction controls that the
// provider's text carries are paired within their part first (an isolate
// or embedding left open is closed at the part's end, a stray closer
// dropped), so that each part's isolate ends where the part does.
QString guideTextForReading(const QString &text, bool rightToLeft);
