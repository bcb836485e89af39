import QtQuick
import QtQuick.Templates as T
import Brenvix

// A labelled row of capsules, one per option; the chosen one is filled with
// the sea colour. `options`: a list of {key, title}.
Row {
    id: root
    property string label
    property var options: []
    property string selected
    signal chosen(string key)

    spacing: 6

    Text {
        width: 52
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.secondary
        font.pointSize: Theme.tinySize * Theme.pointScale
        font.weight: Font.DemiBold
    }

    Repeater {
        model: root.options
        delegate: T.AbstractButton {
            id: pill
            required property var modelData
            readonly property bool chosenHere: root.selected === modelData.key

            hoverEnabled: true
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            bottomPadding: 6
            implicitWidth: title.implicitWidth + leftPadding + rightPadding
            implicitHeight: title.implicitHeight + topPadding + bottomPadding
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            onClicked: root.chosen(modelData.key)

            PointingHand {}

            Accessible.role: Accessible.Button
            Accessible.name: ChoiceBlocks.pill(root.label, modelData.title)
            Accessible.checkable: true
            Accessible.checked: chosenHere
            KitToolTip {
                text: ChoiceBlocks.pill(root.label, pill.modelData.title)
                shown: pill.hovered
                delay: Theme.toolTipDelay
            }

            background: Rectangle {
                radius: height / 2
                color: pill.chosenHere ? Paper.sea : Theme.hoverWash
                border.width: 1
                border.color: pill.chosenHere ? "transparent" : Theme.hairline
                // A new choice moves in the change's motion.
                Behavior on color { ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            }
            contentItem: Text {
                id: title
                text: pill.modelData.title
                textFormat: Text.PlainText
                color: pill.chosenHere ? Theme.cardSurface : Theme.primary
                font.pointSize: Theme.textSize(Theme.Row, Theme.typeSize) * Theme.pointScale
                font.weight: pill.chosenHere ? Font.DemiBold : Font.Normal
            }
        }
    }
}
