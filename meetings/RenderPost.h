#pragma once

// The preview of a Slack post as the user will see it posted: its text in
// Slack's markup (bold between single asterisks, &, < and > written as
// entities) read as inline Markdown and drawn as styled text.

#include <QString>

namespace brx::meetings {

// The post `text` as rich text for a QML Text in the StyledText format.
// Slack's entities read back as their characters; each run "*x*" (x one or
// more characters, none an asterisk or a line break, taken left to right
// without overlaps) becomes Markdown's "**x**"; the result is read as
// inline Markdown (ui/InlineMarkdown: strong, emphasis, code spans, links
// that may be clicked from outside text). Every other asterisk stays as
// written, so no emphasis runs across a line break; line breaks and runs of
// spaces are kept. Every character is escaped: no tag of the post's own, no
// image and no other link comes out.
QString renderPost(const QString& text);

} // namespace brx::meetings
