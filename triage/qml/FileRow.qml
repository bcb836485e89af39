import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// One file of a thread: its icon, its name (underlined while the pointer is
// over it) and the line of kind, sender and age. Pressing it opens the file.
// Names come from mail and are shown as plain text.
Item {
    id: row

    required property ThreadBriefViewModel brief
    // One entry of brief.files.
    required property var file

    readonly property bool hovering: hover.hovered

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight + 2 * brief.rowPad

    Accessible.role: Accessible.Button
    Accessible.name: file.spokenName
    Accessible.description: file.spokenHint
    Accessible.onPressAction: row.brief.open(row.file.id)

    ToolTip.visible: hovering
    ToolTip.delay: Theme.toolTipDelay
    ToolTip.text: file.help

    PointingHand {
        id: hover
    }
    TapHandler {
        onTapped: row.brief.open(row.file.id)
    }

    Row {
        id: content
        y: row.brief.rowPad
        width: row.width
        spacing: row.brief.rowGap

        Text {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: row.brief.iconFrame
            horizontalAlignment: Text.AlignHCenter
            text: Kit.glyph(row.file.icon)
            textFormat: Text.PlainText
            color: Paper.sea
            font.pointSize: row.brief.iconSize * Theme.pointScale
            font.weight: Font.Medium
            Accessible.ignored: true
        }
        Text {
            id: name
            anchors.verticalCenter: parent.verticalCenter
            // The line of kind, sender and age keeps its room while the name
            // has at least nameLeast; the name, cut in the middle, keeps its
            // start and its ending (the file's type).
            readonly property real room: Math.max(0, row.width - icon.width - 2 * content.spacing)
            width: Math.min(implicitWidth, Math.max(row.brief.nameLeast, room - line.implicitWidth))
            text: row.file.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Theme.primary
            font.pointSize: row.brief.nameSize * Theme.pointScale
            font.weight: Font.Medium
            Accessible.ignored: true
            // Underlined while the pointer is over the row, in the secondary
            // ink (a font's own underline would take the name's ink).
            FontMetrics { id: nameMetrics; font: name.font }
            Rectangle {
                visible: row.hovering
                y: name.baselineOffset + nameMetrics.underlinePosition
                width: Math.min(name.contentWidth, name.width)
                height: Math.max(1, nameMetrics.lineWidth)
                color: Theme.secondary
            }
        }
        Text {
            id: line
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - icon.width - name.width - 2 * content.spacing)
            text: row.file.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
            Accessible.ignored: true
        }
    }
}
