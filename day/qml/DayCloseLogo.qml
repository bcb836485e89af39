import QtQuick
import Brenvix

// The tile at the head of a sheet row: the source's logo on white, or the
// product's mark when the row has no logo. Drawn in the light look.
Rectangle {
    id: root

    property string asset
    property bool ink: false
    // The sheet's layout numbers and the ink of a template logo, from its
    // view (DoneForTodayView).
    required property var size
    required property color inkColor
    // The fill of the product's mark, in the light look.
    required property color markColor

    implicitWidth: size.logoTile
    implicitHeight: size.logoTile
    radius: size.logoRadius
    color: "white"
    Accessible.ignored: true

    SourceLogo {
        anchors.centerIn: parent
        visible: root.asset !== ""
        asset: root.asset
        ink: root.ink
        size: root.size.logoSize
        color: root.inkColor
    }
    BrenvixMark {
        anchors.centerIn: parent
        visible: root.asset === ""
        width: root.size.logoSize
        height: root.size.logoSize
        color: root.markColor
    }
}
