#pragma once
// The drafted letter's "Convert Nameh": the text of a word-processor body
// is brought to the letters a Persian typing utility writes, so that a
// letter typed without it reads and searches like the others.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kavon::kit {

// What the screen shows when a body cannot be converted.
inline const QString docx_convert_failed = QStringLiteral(" اشکالي در Convert نامه وجود دارد ");

// Rewrites the text of a .docx: Persian yeh (U+06CC) becomes Arabic yeh
// (U+064A), and a heh followed by a combining hamza above (U+0647 U+0654)
// becomes a plain heh, in the main text, the headers and the footers.
// Only the text of those parts changes; every other entry is written back
// byte for byte and in its place. Nothing when the bytes are not a .docx
// that can be read whole (not a zip, no main text, a damaged entry).
std::optional<QByteArray> convert_docx_letters(const QByteArray& docx);

// The same rewrite over one part of a .docx: only the characters of its
// text runs change, not its tags or attribute values.
QByteArray convert_part_letters(const QByteArray& xml);

// A .docx of one empty right-to-left paragraph: the body a new letter is
// written from.
QByteArray blank_docx();

// The text of a .docx's main part as it reads: a line per paragraph, tabs
// and breaks kept. Nothing when the bytes are not a .docx that can be read.
std::optional<QString> docx_text(const QByteArray& docx);

} // namespace kavon::kit
