import QtQuick
import Brenvix

// The priority people: "Put first" always, and "Fewer from", "Never from"
// and "Looked at closer" while they hold someone; one row an entry with its
// "Remove" button. Everything comes from `section`.
Column {
    id: root
    required property SettingsView view
    property PrioritySectionModel section: PrioritySectionModel { view: root.view }

    spacing: root.section.gap * 2

    component Caption: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.secondary
        font.pointSize: Theme.captionSize * Theme.pointScale
    }

    Repeater {
        model: root.section.sections
        delegate: Column {
            id: block
            required property var modelData
            width: root.width
            spacing: root.section.gap
            Text {
                text: block.modelData.title
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: Theme.bodySize * Theme.pointScale
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: block.modelData.title
                Accessible.description: block.modelData.help
                HoverHandler { id: headerHover }
                PlainToolTip {
                    visible: headerHover.hovered && block.modelData.help !== ""
                    width: Math.min(implicitWidth, root.width)
                    text: block.modelData.help
                }
            }
            Caption {
                visible: block.modelData.empty !== ""
                width: parent.width
                text: block.modelData.empty
            }
            Repeater {
                model: block.modelData.rows
                delegate: RemoveRow {
                    required property var modelData
                    width: block.width
                    title: modelData.title
                    detail: modelData.detail
                    oneLine: true
                    removeTitle: root.section.removeTitle
                    removeHelp: modelData.removeHelp
                    gap: root.section.gap
                    onRemoved: root.section.remove(block.modelData.list, modelData.key)
                }
            }
            Caption {
                visible: block.modelData.footer !== ""
                width: parent.width
                text: block.modelData.footer
            }
        }
    }
}
