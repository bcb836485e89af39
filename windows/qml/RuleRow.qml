import QtQuick
import Brenvix

// One rule of what shows in the simple look: the name on one line, cut in
// the middle, with its detail as hover help; the rule's short label; and
// "Remove". The kind's help covers the whole row.
Item {
    id: row
    property string name
    property string tip
    property string rule
    property string help
    property string removeTitle
    property int gap: 8
    signal removed()

    // The name, the label and the button's title on one baseline, the
    // lower of the name's and the button's.
    readonly property real firstBaseline: Math.max(nameText.baselineOffset, removeButton.baselineOffset)
    implicitHeight: Math.max(nameText.y + nameText.implicitHeight, removeButton.y + removeButton.implicitHeight)

    HoverHandler { id: rowHover }
    PlainToolTip {
        visible: rowHover.hovered && !nameHover.hovered && row.help !== ""
        text: row.help
    }

    Text {
        id: nameText
        anchors.left: parent.left
        anchors.right: ruleText.left
        anchors.rightMargin: row.gap
        y: row.firstBaseline - baselineOffset
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
        HoverHandler { id: nameHover }
        PlainToolTip {
            visible: nameHover.hovered
            text: row.tip
        }
    }
    Text {
        id: ruleText
        anchors.right: removeButton.left
        anchors.rightMargin: row.gap
        // On the name's baseline, as the row's words stand.
        anchors.baseline: nameText.baseline
        text: row.rule
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    KitButton {
        id: removeButton
        anchors.right: parent.right
        y: row.firstBaseline - baselineOffset
        text: row.removeTitle
        help: row.help
        Accessible.description: row.name
        onClicked: row.removed()
    }
}
