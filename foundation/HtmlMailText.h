#pragma once

// HTML mail read as text: the words a reader of the mail sees, without what
// the mail hides (preheaders, tracking blocks, text in a zero-size font), as
// plain text and as light Markdown. Nothing the HTML names is ever loaded.

#include <QString>
#include <QStringView>

namespace brx {

struct HtmlMailText {
    // Tags removed, entities decoded, line and paragraph breaks and "• "
    // bullets kept.
    QString plain;
    // The same words with Markdown's characters escaped and every web or
    // mailto link written [words](address).
    QString markdown;
};

// Which halves to make; the other stays empty.
enum class HtmlMailHalves { both, plainOnly, markdownOnly };

// Both texts of an HTML text, made in one pass. Never fails: any input gives
// two texts, possibly empty.
HtmlMailText htmlToText(QStringView html, HtmlMailHalves halves = HtmlMailHalves::both);

// The text with a backslash before each \ ` * _ [ ] and ~.
QString escapeMarkdown(QStringView text);

// Light Markdown as the two above write it, read back as plain text: the
// backslashes before those characters taken away, and each link [words](address)
// as its address alone when the words are the address, else as the words
// followed by the address in angle brackets ("mailto:" left out); trimmed.
QString markdownPlainText(QStringView markdown);

} // namespace brx
