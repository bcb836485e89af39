import QtQuick
import Brenvix

// A shortcut that stays quiet while the user types in a text field when its
// key is a plain one (a letter without Ctrl or Alt).
Shortcut {
    required property TypingGuard guard

    context: Qt.WindowShortcut
    enabled: !guard.typing || guard.allows(sequence)
}
