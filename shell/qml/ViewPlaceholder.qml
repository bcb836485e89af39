import QtQuick
import Brenvix

// The place of a view whose own subsystem is still to come: a quiet area
// with the view's title. The placeholder files named after the views build
// on it and carry the properties the window passes.
Item {
    id: root
    // The name of the view it stands for.
    property string view
    // Drawn without its card, straight on what lies behind.
    property bool bare: false

    Rectangle {
        anchors.fill: parent
        anchors.margins: root.bare ? 0 : 8
        radius: root.bare ? 0 : 12
        color: root.bare ? "transparent" : Theme.cardFill
        border.color: Theme.hairline
        border.width: root.bare ? 0 : 1
    }
    Text {
        // A place narrower than its title and taller than wide (the compact
        // sidebar) sets the title on its side rather than cut it short.
        id: label
        readonly property bool onSide: root.height > root.width
                                        && titleMetrics.advanceWidth(text) > root.width - 24
        anchors.centerIn: parent
        rotation: onSide ? -90 : 0
        width: Math.max(0, (onSide ? parent.height : parent.width) - 24)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: Placeholders.title(root.view)
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
        visible: root.height >= 24
        FontMetrics {
            id: titleMetrics
            font: label.font
        }
    }
}
