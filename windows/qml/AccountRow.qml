import QtQuick
import Brenvix

// One connection in the settings: its mark with the state's dot on the
// corner, the title and the state under it, then the row's own controls
// (its children) at the end.
Item {
    id: root
    property string symbol
    property string logoAsset
    property bool logoInk: false
    property color tint: Theme.secondary
    property string title
    // A ConnectionState kind: 0 working, 1 problem, 2 waiting, 3 off.
    property int kind: 3
    property string detail
    property string fullDetail
    default property alias trailing: trailingRow.data

    AccountRowLook {
        id: look
        kind: root.kind
    }

    implicitWidth: 480
    implicitHeight: Math.max(mark.height, texts.implicitHeight, trailingRow.implicitHeight)
    Accessible.role: Accessible.Grouping
    Accessible.name: root.title
    Accessible.description: look.spoken

    AccountMark {
        id: mark
        look: look
        anchors.verticalCenter: parent.verticalCenter
        symbol: root.symbol
        logoAsset: root.logoAsset
        logoInk: root.logoInk
        tint: root.tint

        Rectangle {
            visible: look.dotShown
            width: look.dotSize
            height: look.dotSize
            radius: width / 2
            x: parent.width - width + look.dotShift
            y: parent.height - height + look.dotShift
            color: look.dotFilled ? (look.dotDusk ? Paper.dusk : Paper.seaglass) : Theme.windowPaper
            border.width: look.dotBorder
            border.color: look.dotFilled ? Theme.windowPaper : Theme.secondary
        }
    }

    Column {
        id: texts
        x: mark.width + look.spacing
        anchors.verticalCenter: parent.verticalCenter
        width: trailingRow.x - x - look.spacing
        spacing: look.lineSpacing

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
        Text {
            id: detailText
            width: parent.width
            visible: text !== ""
            text: root.detail
            textFormat: Text.PlainText
            wrapMode: look.detailWraps ? Text.Wrap : Text.NoWrap
            maximumLineCount: look.detailLines
            elide: Text.ElideRight
            color: look.coralDetail ? Paper.coral : Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale

            HoverHandler { id: detailHover }
            // The long state may quote what a server answered: plain text.
            // Made while the detail is hovered.
            Loader {
                active: detailHover.hovered && root.fullDetail !== ""
                sourceComponent: PlainToolTip {
                    parent: detailText
                    visible: true
                    delay: Theme.toolTipDelay
                    text: root.fullDetail
                }
            }
        }
    }

    Row {
        id: trailingRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
