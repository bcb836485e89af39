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

    implicitHeight: Math.max(nameText.implicitHeight, removeButton.implicitHeight)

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
        anchors.verticalCenter: parent.verticalCenter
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
        anchors.verticalCenter: parent.verticalCenter
        text: row.removeTitle
        help: row.help
        Accessible.description: row.name
        onClicked: row.removed()
    }
}
