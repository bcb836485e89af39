import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// Under the item in the glass look: "Where it came from" (the message folded
// on its card with a head row of who, when and where, or the last lines of
// the meeting notes on a card, by speaker), then the sections of earlier
// exchanges with the person, each row a small card that opens the other item
// or the original message. Every text, choice and number comes from the
// view; words from outside are plain text.
//   ItemContextSections { width: 600; view: panel.context }
Item {
    id: root

    required property ItemContextSectionsView view

    implicitWidth: 480
    implicitHeight: view.shown ? column.implicitHeight : 0
    visible: view.shown

    function size(type) {
        return Theme.textSize(type, Theme.typeSize) * Theme.pointScale
    }

    component Heading: Text {
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: root.size(root.view.headingType)
        font.weight: Font.DemiBold
        font.letterSpacing: root.view.headingTracking
        font.capitalization: Font.AllUppercase
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The logo, who, when and where on one baseline; the link to the
    // original at the far end.
    component HeadRow: Item {
        id: head
        width: parent ? parent.width : 0
        // Low enough for the logo above it and the link's title.
        readonly property real lineBase: Math.max(whoText.baselineOffset,
                                                  root.view.headLogo - root.view.logoDrop,
                                                  openLink.visible ? openLink.baselineOffset : 0)
        readonly property real room: width - whoText.x - (openLink.visible ? openLink.width + root.view.openGap : 0)
        height: Math.max(whoText.y + whoText.height, openLink.visible ? openLink.y + openLink.height : 0)

        SourceLogo {
            id: logo
            visible: root.view.logo !== ""
            size: root.view.headLogo
            asset: root.view.logo
            ink: root.view.logoInk
            y: head.lineBase + root.view.logoDrop - height
        }
        Text {
            id: whoText
            x: logo.visible ? logo.width + root.view.headSpacing : 0
            y: head.lineBase - baselineOffset
            width: Math.max(0, Math.min(implicitWidth, head.room))
            text: root.view.sourceTitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Paper.ink
            font.pointSize: root.size(root.view.titleType)
            font.weight: Font.DemiBold
        }
        Text {
            x: whoText.x + whoText.width + root.view.headSpacing
            anchors.baseline: whoText.baseline
            width: Math.max(0, Math.min(implicitWidth, head.room - whoText.width - root.view.headSpacing))
            text: root.view.sourceDetail
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Theme.inkSecondary
            font.pointSize: root.size(root.view.detailType)
        }
        LinkButton {
            id: openLink
            visible: root.view.openTitle !== ""
            anchors.right: parent.right
            y: head.lineBase - baselineOffset
            text: root.view.openTitle
            help: root.view.openHelp
            titleSize: Theme.textSize(root.view.detailType, Theme.typeSize)
            titleWeight: Font.DemiBold
            onClicked: root.view.openOriginal()
        }
    }

    Column {
        id: column
        width: root.width
        spacing: root.view.spacing

        // Where it came from.
        Column {
            visible: root.view.hasSource
            width: parent.width
            spacing: root.view.blockSpacing
            Accessible.role: Accessible.Grouping
            Accessible.name: root.view.heading

            Heading { text: root.view.heading }

            PanelMessageText {
                visible: root.view.hasMessage
                width: parent.width
                whole: root.view.whole
                cleaned: root.view.cleaned
                hasCleaned: root.view.hasCleaned
                markdown: root.view.markdown
                subject: root.view.subject
                more: root.view.more
                foldLines: root.view.foldLines
                HeadRow {}
            }

            // The meeting notes, a speaker column beside the words when
            // anyone is named.
            ContextCard {
                visible: root.view.hasSource && !root.view.hasMessage
                width: parent.width
                height: notes.implicitHeight + 2 * root.view.notesPadY
                radius: root.view.notesRadius
                fillOpacity: root.view.cardFillOpacity
                borderWidth: root.view.cardBorder

                Column {
                    id: notes
                    x: root.view.notesPadX
                    y: root.view.notesPadY
                    width: parent.width - 2 * root.view.notesPadX
                    spacing: root.view.notesSpacing

                    HeadRow {}

                    Column {
                        id: grid
                        width: parent.width
                        spacing: root.view.lineGap

                        FontMetrics {
                            id: speakerMetrics
                            font.pointSize: root.size(root.view.speakerType)
                            font.weight: Font.DemiBold
                        }
                        FontMetrics {
                            id: lineMetrics
                            font.pointSize: root.size(root.view.lineType)
                        }
                        readonly property real speakerWidth: {
                            if (!root.view.speakerColumn)
                                return 0
                            let widest = 0
                            for (const line of root.view.notesLines)
                                widest = Math.max(widest, Math.ceil(speakerMetrics.advanceWidth(line.speaker)))
                            return Math.min(widest, grid.width / 2)
                        }

                        Repeater {
                            model: root.view.notesLines
                            Item {
                                id: line
                                required property var modelData
                                readonly property real inset: modelData.mine ? root.view.mineInset : 0
                                width: grid.width
                                height: Math.max(cell.height, speaker.visible ? speaker.y + speaker.height : 0)

                                Text {
                                    id: speaker
                                    visible: root.view.speakerColumn
                                    width: grid.speakerWidth
                                    anchors.baseline: cell.baseline
                                    text: line.modelData.speaker
                                    textFormat: Text.PlainText
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    color: Theme.inkSecondary
                                    font: speakerMetrics.font
                                }
                                // The words' own width, set off on the user's line.
                                Rectangle {
                                    id: cell
                                    x: root.view.speakerColumn ? grid.speakerWidth + root.view.columnGap : 0
                                    width: Math.min(Math.ceil(words.contentWidth), words.width) + 2 * line.inset
                                    height: words.height
                                    baselineOffset: words.baselineOffset
                                    radius: root.view.mineRadius
                                    color: line.modelData.mine ? Paper.seaWash : "transparent"

                                    TextEdit {
                                        id: words
                                        x: line.inset
                                        width: Math.max(0, line.width - cell.x - 2 * line.inset)
                                        height: contentHeight
                                        readOnly: true
                                        selectByMouse: true
                                        textFormat: TextEdit.PlainText
                                        wrapMode: TextEdit.Wrap
                                        color: Paper.ink
                                        font: lineMetrics.font
                                        PanelMessageFold {
                                            whole: line.modelData.text
                                            expanded: true
                                            font: words.font
                                            textWidth: words.width
                                            lineSpacing: root.view.lineSpacing
                                            document: words.textDocument
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The person's other open items, then what was sent them before.
        Repeater {
            model: root.view.sections
            Column {
                id: section
                required property var modelData
                required property int index
                width: column.width
                spacing: root.view.sectionSpacing
                Accessible.role: Accessible.Grouping
                Accessible.name: modelData.title

                Heading { text: section.modelData.title }

                Repeater {
                    model: section.modelData.rows
                    ContextCard {
                        id: row
                        required property var modelData
                        required property int index
                        readonly property bool clickable: modelData.clickable
                        width: section.width
                        height: content.height + 2 * root.view.rowPadY
                        radius: root.view.rowRadius
                        fillOpacity: root.view.cardFillOpacity
                        borderWidth: root.view.cardBorder

                        Accessible.role: clickable ? Accessible.Button : Accessible.StaticText
                        Accessible.name: modelData.title + ", " + modelData.snippet + ", " + modelData.when
                        Accessible.description: modelData.tooltip
                        Accessible.onPressAction: if (row.clickable) root.view.openRow(section.index, row.index)

                        HoverHandler {
                            id: rowHover
                            cursorShape: row.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                        TapHandler {
                            enabled: row.clickable
                            onTapped: root.view.openRow(section.index, row.index)
                        }
                        C.ToolTip.visible: rowHover.hovered && modelData.tooltip !== ""
                        C.ToolTip.text: modelData.tooltip
                        C.ToolTip.delay: Theme.toolTipDelay

                        Item {
                            id: content
                            x: root.view.rowPadX
                            y: root.view.rowPadY
                            width: row.width - 2 * root.view.rowPadX
                            readonly property real lineBase: Math.max(title.baselineOffset,
                                                                      root.view.rowLogo - root.view.logoDrop)
                            height: title.y + title.height

                            SourceLogo {
                                id: rowLogo
                                visible: row.modelData.logo !== ""
                                size: root.view.rowLogo
                                asset: row.modelData.logo
                                ink: row.modelData.logoInk
                                y: content.lineBase + root.view.logoDrop - height
                            }
                            Text {
                                id: title
                                x: rowLogo.visible ? rowLogo.width + root.view.rowSpacing : 0
                                y: content.lineBase - baselineOffset
                                width: Math.max(0, Math.min(implicitWidth,
                                                            when.x - root.view.rowSpacing - x))
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                color: Paper.ink
                                font.pointSize: root.size(root.view.titleType)
                                font.weight: Font.DemiBold
                            }
                            Text {
                                x: title.x + title.width + root.view.rowSpacing
                                anchors.baseline: title.baseline
                                width: Math.max(0, when.x - root.view.rowSpacing - x)
                                visible: width > 0 && text !== ""
                                text: row.modelData.snippet
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                color: Paper.inkSoft
                                font.pointSize: root.size(root.view.titleType)
                            }
                            Text {
                                id: when
                                x: content.width - width
                                anchors.baseline: title.baseline
                                text: row.modelData.when
                                textFormat: Text.PlainText
                                color: Theme.inkSecondary
                                font.pointSize: root.size(root.view.whenType)
                            }
                        }
                    }
                }

                Item {
                    visible: section.modelData.more !== ""
                    width: moreLink.width + root.view.moreLeft
                    height: moreLink.height + root.view.moreTop
                    LinkButton {
                        id: moreLink
                        x: root.view.moreLeft
                        y: root.view.moreTop
                        text: section.modelData.more
                        help: section.modelData.moreHelp
                        titleSize: Theme.textSize(root.view.detailType, Theme.typeSize)
                        titleWeight: Font.DemiBold
                        onClicked: root.view.openEverything()
                    }
                }
            }
        }
    }
}
