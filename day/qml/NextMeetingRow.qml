import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The next meeting: its start and, within the hour, how soon; its title and
// up to two open items with its people (each opens the item in the list);
// "Join" for its call. On a glass card in the glass look, else on a faint
// wash of the sea. While the row is on screen it reads ahead for the
// meeting's brief.
Item {
    id: root

    required property NextMeetingRowView view
    property bool glassSea: false
    readonly property var size: view.layout

    implicitWidth: row.implicitWidth + 2 * size.sidePadding
    implicitHeight: row.implicitHeight + 2 * size.endPadding

    Accessible.role: Accessible.Grouping
    Accessible.name: view.spoken

    MeetingRowWork { row: root.view }

    GlassSurface {
        anchors.fill: parent
        visible: root.glassSea
        kind: GlassSurface.Card
        radius: root.size.glassRadius
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.glassSea
        radius: root.size.radius
        color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.fillOpacity)
    }

    Row {
        id: row
        x: root.size.sidePadding
        y: root.size.endPadding
        width: root.width - 2 * root.size.sidePadding
        spacing: root.size.spacing

        Column {
            id: time
            anchors.verticalCenter: parent.verticalCenter
            width: root.size.timeWidth
            spacing: root.size.timeSpacing
            Text {
                anchors.right: parent.right
                text: root.view.startText
                textFormat: Text.PlainText
                color: Paper.sea
                font: Theme.glassFont(root.size.timeType, Font.DemiBold, -1, Theme.typeSize)
            }
            Text {
                anchors.right: parent.right
                visible: root.view.subline !== ""
                text: root.view.subline
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(root.size.sublineType, Font.Normal, -1, Theme.typeSize)
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - time.width - row.spacing - (join.visible ? join.width + row.spacing : 0)
            spacing: root.size.middleSpacing
            Text {
                width: parent.width
                text: root.view.title
                textFormat: Text.PlainText
                color: Paper.ink
                wrapMode: Text.Wrap
                maximumLineCount: root.size.titleLines
                elide: Text.ElideRight
                font: Theme.glassFont(root.size.titleType, Font.DemiBold, -1, Theme.typeSize)
            }
            Repeater {
                model: root.view.lines
                delegate: Text {
                    required property var modelData
                    width: parent.width
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: modelData.sea ? Paper.sea : Paper.coral
                    font: Theme.glassFont(root.size.lineType, Font.Normal, -1, Theme.typeSize)
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: root.view.focusItem(modelData.id)
                    HoverHandler { id: lineHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: root.view.focusItem(modelData.id) }
                    C.ToolTip.visible: lineHover.hovered
                    C.ToolTip.text: root.view.itemHelp
                    C.ToolTip.delay: 100
                }
            }
        }

        FilledPill {
            id: join
            anchors.verticalCenter: parent.verticalCenter
            visible: root.view.join
            text: root.view.joinTitle
            help: root.view.joinHelp
            onClicked: root.view.openJoin()
        }
    }
}
