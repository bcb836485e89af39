#pragma once

// The desktop clipboard.

#include <QString>

namespace brx {

// Replaces everything the clipboard holds, in every format, by `text` as plain
// text. Does nothing in a program without a GUI application.
void copyTextToClipboard(const QString& text);

} // namespace brx
