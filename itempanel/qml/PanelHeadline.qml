import QtQuick
import Brenvix

// The top of the item panel: the item's title, wrapping and selectable, kept
// clear of the floating closing buttons, and the line of reasons under it.
//   PanelHeadline { width: 600; view: panel.headline }
Item {
    id: root

    required property PanelHeadlineView view

    implicitWidth: 480
    implicitHeight: view.shown ? column.implicitHeight : 0
    visible: view.shown

    Column {
        id: column
        width: root.width
        spacing: root.view.spacing

        TextEdit {
            id: title
            width: Math.max(0, parent.width - root.view.trailingRoom)
            text: root.view.title
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            color: Paper.ink
            font.pointSize: Theme.textSize(root.view.titleType, Theme.typeSize) * Theme.pointScale
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            visible: root.view.reasonLine !== ""
            width: parent.width
            text: root.view.reasonLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.inkSecondary
            font.pointSize: Theme.textSize(root.view.reasonType, Theme.typeSize) * Theme.pointScale
        }
    }
}
