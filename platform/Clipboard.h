#pragma once

// The desktop clipboard.

#include <QString>

namespace brx {

// Replaces everything the clipboard holds, in every format, by `text` as plain
// text. Does nothing in a program without a GUI application.
void copyTextToClipboard(const QString& text);

// The MIME type that tells clipboard managers to keep no history of what is
// copied (KDE's and others honour it), and its value for a secret.
inline constexpr char kPasswordManagerHint[] = "x-kde-passwordManagerHint";
inline constexpr char kPasswordManagerSecret[] = "secret";

// As copyTextToClipboard, for a text that holds a secret: marked with the
// hint above. The text is never logged.
void copySecretToClipboard(const QString& text);

} // namespace brx
