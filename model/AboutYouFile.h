#pragma once

// about-you.md: the user's own description of themselves, in Markdown. The
// file is the one source of truth; it is read in whatever Unicode encoding
// the user's editor saved it in, written back as UTF-8, and cleaned before
// any copy of it leaves the machine.

#include "foundation/Codec.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brx {

// The text of a new profile: a title, a note on what helps, and five empty
// headings. It cleans to nothing, so an untouched template is never sent.
const QString& aboutYouTemplate();

// The result of reading the file: its whole text, or that it is missing, or
// that it exists but could not be read (it is then never written over).
struct AboutYouRead {
    enum class Kind { text, missing, unreadable };
    Kind kind = Kind::missing;
    QString text; // the file's content when kind is text

    static AboutYouRead ofText(QString t) { return {Kind::text, std::move(t)}; }
    static AboutYouRead missing() { return {Kind::missing, {}}; }
    static AboutYouRead unreadable() { return {Kind::unreadable, {}}; }
};

// The profile as the data graph carries it.
struct AboutYouFact {
#define BRX_ABOUTYOUFACT_FIELDS(F) F(QString, text)
    BRX_FIELDS(BRX_ABOUTYOUFACT_FIELDS)
};
BRX_RECORD(AboutYouFact)

namespace AboutYouFile {

// The file's name in the application's data folder.
inline constexpr auto fileName = "about-you.md";

// Reads the file at `path`. Plain UTF-8 (with or without a byte-order mark)
// and UTF-16 or UTF-32 with a byte-order mark are read; anything else, and
// any failure other than a missing file, is logged and gives unreadable.
AboutYouRead read(const QString& path);

// Makes the file's folder (and missing parents), then writes `text` as UTF-8
// atomically; a symbolic link at `path` stays one, its target is written. A
// failure is logged and gives false.
bool write(const QString& text, const QString& path);

// True when the text holds more than the template (line ends and the
// surrounding white space aside).
bool isFilledIn(QStringView text);

// The copy that may leave the machine: comments removed, headings with
// nothing under them dropped, runs of blank lines made one; code blocks kept
// as they are. None when nothing is left.
std::optional<QString> cleaned(QStringView text);

// The level (1 to 6) of a Markdown heading line, or none.
std::optional<int> headingLevel(QStringView line);

// True when `line` closes the code block opened by the run `openFence`.
bool closesFence(QStringView line, QStringView openFence);

} // namespace AboutYouFile

} // namespace brx
