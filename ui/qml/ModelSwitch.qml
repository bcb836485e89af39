import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A settings row: its title (and a caption under it when given) and, at the
// trailing edge, a switch that shows `on`. A flip is told through `flipped`;
// the switch then follows `on` again, so a change the model refused or
// changed springs back to what the model holds.
Item {
    id: root

    property bool on: false
    property string title
    property string caption
    property string help
    // What a screen reader calls the switch: the title unless set.
    property string accessibleName: title
    signal flipped(bool on)

    implicitWidth: Math.max(titleText.implicitWidth, captionText.implicitWidth) + toggle.implicitWidth + 12
    implicitHeight: Math.max(words.implicitHeight, toggle.implicitHeight)

    Column {
        id: words
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            id: titleText
            width: parent.width
            visible: root.title !== ""
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.enabled ? Theme.primary : Theme.secondary
            font.pointSize: Theme.bodySize * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: captionText
            width: parent.width
            visible: root.caption !== ""
            text: root.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
    HoverHandler { id: rowHover }
    PlainToolTip {
        visible: rowHover.hovered && root.help !== ""
        text: root.help
    }

    C.Switch {
        id: toggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        implicitWidth: implicitIndicatorWidth
        implicitHeight: implicitIndicatorHeight
        checked: root.on
        Accessible.name: root.accessibleName
        Accessible.description: root.help
        indicator: Rectangle {
            KitLook {
                id: look
                style: KitLook.Toggle
                selected: toggle.checked
            }
            x: 0
            y: (toggle.height - height) / 2
            implicitWidth: look.width
            implicitHeight: look.height
            radius: height / 2
            color: look.fill
            opacity: toggle.enabled ? 1 : 0.5
            Rectangle {
                x: toggle.checked ? parent.width - width - look.paddingX : look.paddingX
                y: look.paddingY
                width: parent.height - 2 * look.paddingY
                height: width
                radius: width / 2
                color: look.ink
                Behavior on x { NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
            }
        }
        contentItem: Item {}
        onToggled: {
            root.flipped(checked);
            // The model decides: the switch shows its value again.
            checked = Qt.binding(() => root.on);
        }
    }
}
