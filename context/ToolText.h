#pragma once

// The one-line cleaning of text that goes into the answers of the tools
// offered to agents: text from mail, the service or an agent can't break the
// answer's lines or fake the markers that fence quoted text.

#include <QString>
#include <QStringView>

namespace brx::context {

// The text with its invisible characters removed, every run of white space
// made one space, white space and line ends trimmed from both ends, then
// every "<<<" made "‹‹‹" and every ">>>" made "›››".
QString cleanToolText(QStringView text);

} // namespace brx::context
