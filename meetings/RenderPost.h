#pragma once

// The preview of a Slack post as the user will see it posted: its text in
// Slack's markup (bold between single asterisks, &, < and > written as
// entities) drawn as styled text that holds bold and nothing else.

#include <QString>

namespace brx::meetings {

// The post `text` as rich text for a QML Text in the StyledText format:
// Slack's entities read back as their characters, every character escaped,
// each run "*x*" (x one or more characters, none an asterisk or a line
// break, taken left to right without overlaps) made bold without its
// asterisks, line breaks kept as breaks and runs of spaces kept as written.
// Nothing else is read as markup: no link, image or other tag comes out.
QString renderPost(const QString& text);

} // namespace brx::meetings
