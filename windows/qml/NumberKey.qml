import QtQuick
import Brenvix

// The digit of a number from 1 to 9, pressed without Ctrl or Alt, as a key
// of the window while this item shows: `pressed` runs, unless the user is
// typing in a text field, which takes the digit. Other numbers get no key.
Item {
    id: root
    property int number: 0
    signal pressed()

    TypingGuard { id: guard }

    PlainKeyShortcut {
        guard: guard
        sequence: ChoiceBlocks.numberKey(root.number)
        enabled: sequence !== "" && root.visible && root.enabled && !guard.typing
        onActivated: root.pressed()
    }
}
