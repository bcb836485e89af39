import QtQuick
import Brenvix

// One person of a brief: the avatar and name, the line on the last exchange,
// and the open items, each a button that opens it where it came from.
//   MeetingBriefPerson { block: <personBlock map>; layout: <view's layout>; ink: <primary colour>; soft: <secondary> }
Column {
    id: root
    required property var block
    required property var layout
    required property color ink
    required property color soft
    property string labelJoin: "  "
    signal itemClicked(string loopID)

    spacing: layout.personSpacing

    Row {
        spacing: root.layout.nameRowSpacing
        Avatar {
            anchors.verticalCenter: parent.verticalCenter
            name: root.block.name
            size: root.layout.avatarSize
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - root.layout.avatarSize - root.layout.nameRowSpacing)
            text: root.block.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.ink
            font.pointSize: root.layout.nameSize * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }

    Text {
        visible: root.block.lastBetween !== ""
        x: root.layout.indent
        width: root.width - root.layout.indent
        text: root.block.lastBetween
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: root.soft
        font.pointSize: root.layout.lineSize * Theme.pointScale
    }

    Repeater {
        model: root.block.items
        delegate: Item {
            id: row
            required property var modelData
            x: root.layout.indent
            width: root.width - root.layout.indent
            height: itemText.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: (row.modelData.label !== "" ? row.modelData.label + root.labelJoin : "") + row.modelData.title

            // The label leads the title in its softer ink; the two wrap
            // as one text.
            Text {
                id: itemText
                width: parent.width - (logo.visible ? logo.width + root.layout.itemSpacing : 0)
                wrapMode: Text.Wrap
                maximumLineCount: root.layout.itemLines
                elide: Text.ElideRight
                textFormat: Text.StyledText
                color: root.ink
                font.pointSize: root.layout.lineSize * Theme.pointScale
                text: Kit.ledText(row.modelData.label !== "" ? row.modelData.label + root.labelJoin : "", root.soft,
                                  row.modelData.title)
                Accessible.ignored: true
            }
            SourceLogo {
                id: logo
                visible: row.modelData.logo !== ""
                anchors.right: parent.right
                // Its foot on the first line's baseline, as a picture
                // stands in a line of text.
                y: Math.max(0, itemText.baselineOffset - height)
                size: root.layout.itemLogoSize
                asset: row.modelData.logo
                ink: row.modelData.logoInk
                color: root.ink
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.itemClicked(row.modelData.id)
            }
        }
    }
}
