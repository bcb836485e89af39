import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The compact card of the People column: the face, the name with the
// company after it and, when there is one, the line under them (up to two
// lines). Draws what it is given; a click comes back as open, a right click
// as menu.
Item {
    id: root

    property string name
    property string company
    property string line
    property bool faceIsLogo: false
    property string logo
    property bool logoInk: false
    property string photo
    property real faceSize: 26
    property bool elideMiddle: false
    property bool selected: false
    property string help
    property string spoken
    property string hint
    signal open()
    signal menu(real x, real y)

    readonly property bool hovering: hover.hovered
    implicitWidth: 240
    implicitHeight: body.implicitHeight + 16

    PeopleFill {
        anchors.fill: parent
        selected: root.selected
        hovering: root.hovering
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler { onTapped: root.open() }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.menu(point.position.x, point.position.y)
    }
    C.ToolTip.visible: root.help !== "" && root.hovering
    C.ToolTip.text: root.help
    C.ToolTip.delay: Theme.toolTipDelay

    Accessible.role: Accessible.Button
    Accessible.name: root.spoken
    Accessible.description: root.hint
    Accessible.selected: root.selected
    Accessible.onPressAction: root.open()

    Row {
        id: body
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        spacing: 10

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: root.faceSize
            height: root.faceSize
            LogoFace {
                visible: root.faceIsLogo
                asset: root.logo
                ink: root.logoInk
                size: root.faceSize
            }
            Avatar {
                visible: !root.faceIsLogo
                name: root.name
                photo: root.photo
                size: root.faceSize
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: body.width - root.faceSize - body.spacing - 6
            spacing: 1
            PeopleNameLine {
                width: parent.width
                name: root.name
                company: root.company
                elideMiddle: root.elideMiddle
                nameType: 5
                companyType: 2
                companyColor: Paper.inkFaint
                spacing: 6
            }
            Text {
                width: parent.width
                visible: root.line !== ""
                text: root.line
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                color: Paper.inkSoft
                font: Theme.glassFont(Theme.Row, -1, -1, Theme.typeSize)
            }
        }
    }
}
