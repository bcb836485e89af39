import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A state of the empty list: the logo mark for the setup state, a title, its
// line, a faint extra line, the clear days' pill and the state's buttons,
// centred. In the glass look it sits on a glass card; otherwise it stands on
// the list with room above and below. The main line takes the strong ink,
// the faint line the faint one, the rest the soft one.
Item {
    id: root
    property var row
    property Item list
    readonly property var look: row ? row.stateLook : ({})
    readonly property bool onCard: Environment.glassSea && look.onGlass === true
    readonly property color primaryInk: onCard ? Paper.ink : Theme.primary
    readonly property color softInk: onCard ? Paper.inkSoft : Theme.secondary
    readonly property color faintInk: onCard ? Paper.inkFaint : Theme.inkSecondary
    // The setup's, the reading's and the calm state's title: 15 points, semibold.
    readonly property font stateTitleFont: Qt.font({ pointSize: 15 * Theme.pointScale, weight: Font.DemiBold })

    implicitHeight: onCard ? (look.cardAbove || 0) + column.implicitHeight + 2 * (look.cardPadY || 0)
                           : (look.top || 0) + column.implicitHeight + (look.bottom || 0)

    Component.onCompleted: if (row) list.sections.stateShown(row.key)

    GlassSurface {
        visible: root.onCard
        y: root.look.cardAbove || 0
        width: root.width
        height: root.height - y
        kind: GlassSurface.Card
        radius: root.look.cardRadius || 0
    }

    Column {
        id: column
        x: root.onCard ? (root.look.cardPadX || 0) : 0
        y: root.onCard ? (root.look.cardAbove || 0) + (root.look.cardPadY || 0) : (root.look.top || 0)
        width: root.width - 2 * x
        spacing: root.look.spacing || 6

        Item {
            visible: root.look.logo === true
            width: parent.width
            height: visible ? 62 : 0
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 62
                height: 62
                radius: 31
                color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.1)
                BrenvixMark {
                    anchors.fill: parent
                    anchors.margins: 14
                    color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.7)
                }
            }
        }
        Item {
            visible: title.text !== ""
            width: parent.width
            height: title.height
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                // The first read's work under way, while its window is in use.
                C.BusyIndicator {
                    visible: root.look.busy === true
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 16
                    implicitHeight: 16
                    padding: 0
                    running: visible && root.WindowWatch.inUse && !Appearance.reduceMotion
                    Accessible.ignored: true
                }
                Text {
                    id: title
                    width: Math.min(implicitWidth, root.width - 2 * column.x - (root.look.busy === true ? 24 : 0))
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.row ? root.row.title : ""
                    textFormat: Text.PlainText
                    color: root.primaryInk
                    font: root.look.titleFont >= 0 ? Theme.font(root.look.titleFont) : root.stateTitleFont
                }
            }
        }
        Text {
            visible: text !== ""
            x: root.look.detailInset || 0
            width: parent.width - 2 * x
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.row ? root.row.detail : ""
            textFormat: Text.PlainText
            color: root.softInk
            font: Theme.font(Environment.glassSea ? root.look.glassDetailFont : root.look.detailFont)
        }
        Text {
            visible: text !== ""
            width: parent.width
            topPadding: root.look.faintAbove || 0
            horizontalAlignment: Text.AlignHCenter
            text: root.row ? root.row.faint : ""
            textFormat: Text.PlainText
            color: root.faintInk
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        Item {
            visible: root.row ? root.row.pill !== "" : false
            width: parent.width
            height: visible ? pill.implicitHeight + 4 : 0
            BrenvixPill {
                id: pill
                y: 4
                anchors.horizontalCenter: parent.horizontalCenter
                size: root.list ? root.list.sections.metrics.pill : ({})
                text: root.row ? root.row.pill : ""
            }
        }
        Item {
            visible: root.row ? root.row.button !== "" || root.row.buttons.length > 0 : false
            width: parent.width
            height: visible ? buttons.implicitHeight + 4 : 0
            Row {
                id: buttons
                y: 4
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                PrimaryButton {
                    visible: root.row ? root.row.button !== "" : false
                    anchors.verticalCenter: parent.verticalCenter
                    tint: Paper.sea
                    text: root.row ? root.row.button : ""
                    help: !root.row ? "" : root.row.buttonEnabled ? root.row.help : root.row.disabledBecause
                    enabled: root.row ? root.row.buttonEnabled : false
                    onClicked: root.list.sections.press(root.row.key)
                }
                Repeater {
                    model: root.row ? root.row.buttons : []
                    QuietButton {
                        required property var modelData
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.title
                        help: modelData.help
                        onClicked: root.list.sections.pressButton(root.row.key, modelData.key)
                    }
                }
            }
        }
    }
}
