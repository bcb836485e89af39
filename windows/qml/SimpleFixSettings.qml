import QtQuick
import Brenvix

// The simple look's "Bug reports" group on the Agents tab of its settings:
// the same model and rows as the settings window's group, on a rounded fill
// of its own. Every text comes from `fixes`; the Cursor key field sends its
// text to C++ and is emptied, never bound.
Rectangle {
    id: root

    required property FixSettingsModel fixes
    required property int gap

    implicitHeight: group.implicitHeight + 4 * gap
    radius: 3 * gap / 2
    color: Theme.subtleFill
    border.color: Theme.hairline

    FixSettings {
        id: group
        x: 2 * root.gap
        y: 2 * root.gap
        width: root.width - 4 * root.gap
        fixes: root.fixes
        gap: root.gap
    }
}
