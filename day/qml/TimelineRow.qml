import QtQuick
import QtQuick.Templates as T
import Brenvix

// A meeting of a day timeline: its title, stronger for the current or next
// meeting, and the chips of the open items tied to it, side by side when
// they fit and one above the other when not; in the compact look the
// people with one line instead, and in the work look the counts of what to
// bring and what is owed with the preparation hint.
TimelineRowFrame {
    id: root

    marker: row.isNext ? "next" : "meeting"
    timeColor: row.isNext ? Theme.primary : Theme.secondary

    Column {
        id: content
        width: parent.width
        spacing: root.row.light ? root.size.lightGap : root.size.contentGap
        Row {
            spacing: root.size.titleGap
            Text {
                id: title
                width: Math.min(implicitWidth, content.width - (next.visible ? next.implicitWidth + parent.spacing : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.primary
                font.pointSize: root.size.titleSize * Theme.pointScale
                font.weight: root.row.isNext ? Font.DemiBold : Font.Medium
            }
            Text {
                id: next
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.nextWord
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
        // The compact look: the people, and one line for their items; made
        // for the rows that have people.
        FirstNeedLoader {
            needed: root.row.people.length > 0
            visible: needed
            sourceComponent: Row {
                id: people
                spacing: root.size.peopleGap
                Row {
                    id: faces
                    spacing: root.size.avatarGap
                    Repeater {
                        model: root.row.people
                        Rectangle {
                            required property var modelData
                            readonly property color ring: modelData.dusk ? Paper.dusk : Paper.sea
                            width: root.size.avatar + 2 * root.size.avatarRing
                            height: width
                            radius: width / 2
                            color: "transparent"
                            border.width: root.size.avatarRing
                            border.color: ring
                            Avatar {
                                anchors.centerIn: parent
                                size: root.size.avatar
                                name: parent.modelData.name
                                photo: parent.modelData.photo
                            }
                        }
                    }
                }
                Text {
                    y: root.size.peopleTop
                    width: Math.max(0, content.width - faces.width - people.spacing)
                    text: root.row.peopleLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                HoverHandler { id: peopleHover }
                T.ToolTip.visible: peopleHover.hovered && root.row.peopleHelp !== ""
                T.ToolTip.text: root.row.peopleHelp
                T.ToolTip.delay: Theme.toolTipDelay
            }
        }
        // The work look: the counts and the preparation hint.
        FirstNeedLoader {
            needed: root.row.workLine !== "" || root.row.prepLine !== ""
            visible: needed
            width: content.width
            sourceComponent: Column {
                width: content.width
                spacing: root.size.workGap
                Text {
                    visible: root.row.workLine !== ""
                    width: parent.width
                    text: root.row.workLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Row {
                    visible: root.row.prepLine !== ""
                    spacing: 4
                    Text {
                        text: Kit.glyph(root.row.prepSymbol)
                        textFormat: Text.PlainText
                        color: Paper.sea
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Text {
                        width: Math.min(implicitWidth, content.width - 20)
                        text: root.row.prepLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Paper.sea
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                }
            }
        }
        Grid {
            id: chips
            visible: root.row.chips.length > 0
            readonly property real together: {
                let w = 0
                for (let i = 0; i < sizer.count; ++i)
                    w += sizer.itemAt(i) ? sizer.itemAt(i).implicitWidth : 0
                return w + Math.max(0, sizer.count - 1) * root.size.chipGap
            }
            columns: together <= content.width ? Math.max(1, root.row.chips.length) : 1
            spacing: root.size.chipGap
            Repeater {
                id: sizer
                model: root.row.chips
                Chip {
                    required property var modelData
                    width: Math.min(implicitWidth, content.width)
                    text: modelData.text
                    tint: modelData.dusk ? Paper.dusk : Paper.sea
                }
            }
        }
    }
}
