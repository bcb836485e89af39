import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The wide row of the People page: the face, the name with the company
// after it and the line under them, and a chevron. Draws what it is given;
// a click comes back as open, a right click as menu.
Item {
    id: root

    property string name
    property string company
    property string line
    property bool faceIsLogo: false
    property string logo
    property bool logoInk: false
    property string avatarSymbol
    property string photo
    property real faceSize: 34
    property bool elideMiddle: false
    property bool selected: false
    property string help
    property string spoken
    property string hint
    signal open()
    signal menu(real x, real y)

    readonly property bool hovering: hover.hovered
    implicitWidth: 360
    implicitHeight: body.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.14)
             : root.hovering ? Theme.subtleFill : "transparent"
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
    Accessible.onPressAction: root.open()

    Row {
        id: body
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 20
        spacing: 12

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
                symbol: root.avatarSymbol
                photo: root.photo
                size: root.faceSize
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: body.width - root.faceSize - chevron.width - 2 * body.spacing
            spacing: 2
            PeopleNameLine {
                width: parent.width
                name: root.name
                company: root.company
                elideMiddle: root.elideMiddle
                nameType: 6
                companyType: 3
                companyColor: Paper.inkSoft
                spacing: 7
            }
            Text {
                width: parent.width
                text: root.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Paper.inkSoft
                font: Theme.glassFont(Theme.Row, -1, -1, Theme.typeSize)
            }
        }
        Text {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(8, implicitWidth)
            text: Kit.glyph("chevron.right")
            textFormat: Text.PlainText
            color: Paper.inkSoft
            // Half strength at rest would fall below the contrast a control
            // needs on the light paper; three quarters keeps it quiet and legible.
            opacity: root.hovering || root.selected ? 1 : 0.75
            font.pointSize: Theme.glyphSize(Theme.Symbol, Theme.typeSize) * Theme.pointScale
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
