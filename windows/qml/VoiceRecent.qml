import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// What voice typing typed lately: the search field once the list is long,
// then each day's heading and its rows, newest first. A click copies a row.
Column {
    id: root
    required property VoiceRecentView recent
    spacing: 2

    Rectangle {
        visible: root.recent.showsSearch
        width: root.width
        height: visible ? 32 + 6 : 0
        color: "transparent"
        Rectangle {
            width: parent.width
            height: 32
            radius: 12
            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.08)
            Row {
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph("magnifyingglass")
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: 12 * Theme.pointScale
                }
                VoiceField {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x
                    text: root.recent.search
                    placeholderText: root.recent.searchPrompt
                    font.pointSize: 13 * Theme.pointScale
                    onTextEdited: root.recent.search = text
                }
            }
        }
    }

    Repeater {
        model: root.recent.days
        delegate: Column {
            id: day
            required property var modelData
            width: root.width
            spacing: 2
            VoiceHeading {
                topPadding: 14
                bottomPadding: 4
                text: day.modelData.title
            }
            Repeater {
                model: day.modelData.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    width: day.width
                    height: Math.max(words.implicitHeight, trailing.implicitHeight) + 16
                    radius: 10
                    color: modelData.hovered ? Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.07)
                                             : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.accessibleName
                    Accessible.onPressAction: root.recent.copy(row.modelData.position)
                    C.ToolTip.visible: rowHover.hovered
                    C.ToolTip.text: root.recent.copyHelp
                    C.ToolTip.delay: Theme.toolTipDelay
                    HoverHandler {
                        id: rowHover
                        cursorShape: Qt.PointingHandCursor
                        onHoveredChanged: root.recent.hover(row.modelData.position, hovered)
                    }
                    TapHandler { onTapped: root.recent.copy(row.modelData.position) }

                    // The application the words went into: its bottom 3
                    // points under the words' first baseline.
                    AppIconItem {
                        id: appIcon
                        x: 10
                        y: words.y + words.baselineOffset + 3 - height
                        width: found ? 16 : 0
                        height: 16
                        appId: row.modelData.app
                        Accessible.ignored: true
                    }
                    Text {
                        id: words
                        x: appIcon.found ? appIcon.x + appIcon.width + 10 : 10
                        y: 8
                        width: parent.width - x - 10 - (trailing.text.length > 0 ? trailing.implicitWidth + 10 : 0)
                        text: row.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.ink
                        font.pointSize: 14.5 * Theme.pointScale
                    }
                    Text {
                        id: trailing
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        // On the text's first baseline.
                        y: words.y + words.baselineOffset - baselineOffset
                        text: row.modelData.trailing
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font.pointSize: 12 * Theme.pointScale
                        font.weight: row.modelData.copied ? Font.DemiBold : Font.Normal
                    }
                }
            }
        }
    }
}
