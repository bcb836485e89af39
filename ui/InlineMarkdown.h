#pragma once

// Inline Markdown of a message, as the styled text a view draws: strong and
// emphasis, code spans and links, nothing else. Every character of the
// message is escaped, so whatever markup it holds shows as text and nothing
// it names is loaded; the only tags are our own (<b>, <i>, <tt>, <a>, <br>).
// A link becomes clickable only when it may be clicked from outside text;
// any other link shows its text alone.

#include <QString>

class QUrl;

namespace brx {

// A link in mail, messages, notes or an agent's words can be clicked only
// when it goes to a web page (http or https, with a host) or writes a mail
// (mailto); never the app's own links or the coding agents', where one
// click would start work.
bool isClickableOutsideLink(const QUrl& url);

// Which links may be clicked: those isClickableOutsideLink allows, or of
// them only web pages (http and https).
enum class MarkdownLinks { outside, webOnly };

// The styled text (QML's Text.StyledText) of `text` read as inline Markdown.
// Line breaks stay line breaks and runs of spaces stay as wide.
QString inlineMarkdown(const QString& text, MarkdownLinks links = MarkdownLinks::outside);

// The styled text of `text` as it stands: every character escaped, no mark
// read, line breaks and runs of spaces kept.
QString styledPlainText(const QString& text);

} // namespace brx
