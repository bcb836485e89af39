import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// A meeting ahead on a person's page: its title, when it starts (the
// others there as its tooltip) and, on the first, the Join button and the
// prep controls.
Item {
    id: root

    property PersonPageModel page
    property real reach
    required property var row

    x: -reach
    // The title, when and Join's title on one baseline, the lowest of
    // theirs; the prep controls centred on the row.
    readonly property real firstBaseline: 6 + Math.max(title.baselineOffset, join.visible ? join.baselineOffset : 0)
    implicitHeight: Math.max(title.y + title.implicitHeight, join.visible ? join.y + join.implicitHeight : 0,
                             prep.active ? prep.implicitHeight + 6 : 0) + 6

    Text {
        id: title
        x: root.reach
        y: root.firstBaseline - baselineOffset
        width: Math.min(implicitWidth, parent.width - 2 * root.reach - when.implicitWidth - 10
                        - (join.visible ? join.width + 8 : 0) - (prep.active ? prep.width + 8 : 0))
        text: root.row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Paper.ink
        font.pointSize: 13.5 * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        id: when
        anchors.left: title.right
        anchors.leftMargin: 10
        anchors.baseline: title.baseline
        text: root.row.when
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font.pointSize: 13 * Theme.pointScale
        HoverHandler { id: whenHover }
        ToolTip.visible: whenHover.hovered && root.row.others !== ""
        ToolTip.text: root.row.others
        ToolTip.delay: Theme.toolTipDelay
    }
    KitButton {
        id: join
        visible: root.row.join
        anchors.right: prep.active ? prep.left : parent.right
        anchors.rightMargin: prep.active ? 8 : root.reach
        y: root.firstBaseline - baselineOffset
        kitStyle: KitLook.Soft
        tint: Paper.sea
        text: root.row.joinText
        help: root.row.joinHelp
        onClicked: root.page.join()
    }
    Loader {
        id: prep
        active: root.row.prep === true && root.page !== null && root.page.prep !== null
        visible: active
        width: item ? item.implicitWidth : 0
        anchors.right: parent.right
        anchors.rightMargin: root.reach
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: PrepControls {
            controls: root.page.prep
        }
    }
}
