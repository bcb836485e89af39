import QtQuick
import Brenvix

// One entry of History: its icon, sentence, second line and time; open, the
// details of the entry and the actions still on offer. A click opens or
// closes it; every text is drawn as it stands.
Item {
    id: root

    // The entry's row: HistoryModel's roles, or the day book's row.
    required property var row
    // What the row's presses go to (HistoryModel or BookEntriesModel):
    // toggle, act, menuFor and the layout.
    required property var history
    readonly property var size: history.layout

    objectName: "historyRow"
    implicitHeight: frame.implicitHeight + (heading.visible ? heading.height : 0)
    Accessible.role: Accessible.Button
    Accessible.name: row.sentence
    Accessible.description: row.accessibilityHint
    Accessible.onPressAction: root.history.toggle(root.row.entryId)

    function tintOf(token) { return token === "paperAliasColorA" ? Paper.sea : undefined }

    // The row's menu, made on a right click.
    Component {
        id: rowMenu
        RowMenu { onClosed: destroy() }
    }

    SectionLabel {
        id: heading
        visible: root.row.firstOfDay
        y: root.row.index === 0 ? 0 : root.size.headingGap
        height: visible ? implicitHeight + y : 0
        x: root.size.headingPad
        width: root.width - 2 * root.size.headingPad
        title: root.row.heading
        inset: root.size.headingPad
    }

    Rectangle {
        id: frame
        y: heading.visible ? heading.height : 0
        width: root.width
        implicitHeight: body.implicitHeight + 2 * root.size.rowPadY
        radius: root.size.rowRadius
        color: root.row.expanded ? Theme.raisedFill
               : hover.hovered || root.row.highlighted === true ? Theme.subtleFill : "transparent"

        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: root.history.toggle(root.row.entryId) }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: {
                const menu = root.history.menuFor(root.row.entryId)
                if (menu)
                    rowMenu.createObject(root, { menu: menu }).popup()
            }
        }
        KitToolTip { shown: hover.hovered && !actionsRow.hovered; text: root.row.toolTip }

        Column {
            id: body
            x: root.size.rowPadX
            y: root.size.rowPadY
            width: parent.width - 2 * root.size.rowPadX

            // The icon and the words, then the time at the end, at least
            // minGap after the words.
            Item {
                width: body.width
                height: Math.max(line.height, moment.implicitHeight)
                Row {
                    id: line
                    spacing: root.size.rowSpacingX
                    Item {
                        objectName: "historyIcon"
                        width: root.size.iconSize
                        height: root.size.iconSize
                        LogoFace {
                            visible: root.row.icon.logo !== ""
                            asset: root.row.icon.logo
                            ink: root.row.icon.logoInk
                            size: root.size.iconSize
                        }
                        Avatar {
                            visible: root.row.icon.logo === ""
                            anchors.fill: parent
                            name: root.row.icon.name
                            symbol: root.row.icon.symbol
                            size: root.size.iconSize
                        }
                        Rectangle {
                            visible: root.row.icon.badge !== ""
                            width: root.size.badgeSize
                            height: root.size.badgeSize
                            radius: width / 2
                            x: parent.width - width + root.size.badgeShift
                            y: parent.height - height + root.size.badgeShift
                            color: Theme.windowPaper
                            Text {
                                anchors.centerIn: parent
                                text: Kit.glyph(root.row.icon.badge)
                                textFormat: Text.PlainText
                                color: Paper.sea
                                font.pointSize: root.size.badgeGlyph * Theme.pointScale
                                font.weight: Font.Bold
                            }
                        }
                    }
                    Column {
                        width: body.width - root.size.iconSize - root.size.rowSpacingX - root.size.minGap
                               - moment.implicitWidth
                        spacing: 1
                        Text {
                            width: parent.width
                            text: root.row.sentence
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: root.row.expanded ? 3 : 2
                            elide: Text.ElideRight
                            color: Theme.primary
                            font.pointSize: root.size.sentenceSize * Theme.pointScale
                            font.weight: Font.Medium
                        }
                        Text {
                            visible: root.row.detailLine !== ""
                            width: parent.width
                            text: root.row.detailLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: root.row.expanded ? 3 : 1
                            elide: Text.ElideRight
                            color: Theme.inkSecondary
                            font.family: root.row.detailIsCommand ? "monospace" : Qt.application.font.family
                            font.pointSize: (root.row.detailIsCommand ? root.size.commandSize : Theme.captionSize)
                                            * Theme.pointScale
                        }
                    }
                }
                Text {
                    id: moment
                    anchors.right: parent.right
                    text: root.row.moment
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }

            // The details open and close on the change motion (a 0.3 s
            // spring, the 0.15 s ease under reduced motion), fading as they
            // go; they stay drawn until the row has closed.
            Item {
                id: detailsClip
                // How far open, from 0 to 1: only opening and closing move,
                // so details that grow as they are laid out take their
                // height at once.
                property real openness: root.row.expanded ? 1 : 0
                // The day book's rows always move; History's stay still
                // while a new search closes the open one.
                readonly property bool moves: root.history.expansionMoves !== false
                Behavior on openness {
                    enabled: detailsClip.moves
                    NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                }
                readonly property bool drawn: root.row.expanded || openness > 0
                width: body.width
                height: openness * (root.size.detailSpacing + details.implicitHeight)
                visible: openness > 0
                enabled: root.row.expanded
                clip: true
                Column {
                    id: details
                    opacity: root.row.expanded ? 1 : 0
                    Behavior on opacity {
                        enabled: detailsClip.moves
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    x: root.size.detailIndent
                    y: root.size.detailSpacing
                    width: body.width - x
                    spacing: root.size.detailSpacing

                    Repeater {
                        model: detailsClip.drawn ? root.row.details : []
                        Item {
                            id: block
                            required property var modelData
                            readonly property bool boxed: modelData.kind === "snippet" || modelData.kind === "sentText"
                                                          || modelData.kind === "command"
                            width: details.width
                            implicitHeight: blockText.implicitHeight + (boxed ? 2 * root.size.quotePadY : 0)
                            Rectangle {
                                visible: block.boxed
                                anchors.fill: parent
                                radius: root.size.quoteRadius
                                color: Theme.hoverWash
                            }
                            Text {
                                id: blockText
                                x: block.boxed ? root.size.quotePadX : 0
                                y: block.boxed ? root.size.quotePadY : 0
                                width: block.width - 2 * x
                                text: block.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: block.modelData.kind === "snippet" ? root.size.snippetLines : 100000
                                elide: Text.ElideRight
                                lineHeight: block.modelData.kind === "command" || block.modelData.kind === "answered"
                                            ? 1 : 1.15
                                color: block.modelData.kind === "sentText" || block.modelData.kind === "command"
                                       || block.modelData.kind === "answered" ? Theme.primary : Theme.inkSecondary
                                font.family: block.modelData.kind === "command" ? "monospace"
                                             : block.modelData.kind === "sentText" ? "serif" : Qt.application.font.family
                                font.pointSize: (block.modelData.kind === "command" ? root.size.quoteCommandSize
                                                 : block.modelData.kind === "sentText" || block.modelData.kind === "answered"
                                                   ? Theme.bodySize : Theme.captionSize) * Theme.pointScale
                            }
                        }
                    }
                    Text {
                        width: details.width
                        text: root.row.statusLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Flow {
                        id: actionsRow
                        readonly property bool hovered: actionsHover.hovered
                        visible: detailsClip.drawn && root.row.actions.length > 0
                        x: -root.size.actionShift
                        width: details.width + root.size.actionShift
                        spacing: root.size.actionSpacing
                        HoverHandler { id: actionsHover }
                        Repeater {
                            model: detailsClip.drawn ? root.row.actions : []
                            QuietButton {
                                required property var modelData
                                objectName: "historyAction_" + modelData.action
                                text: modelData.label
                                tint: root.tintOf(modelData.tint)
                                help: modelData.toolTip
                                onClicked: root.history.act(root.row.entryId, modelData.action)
                            }
                        }
                    }
                }
            }
        }
    }
}
