import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The user's words: the add row, then each written word with the heard forms
// it fixes as chips and a "heard as…" button or field, then the note about
// words learned from fixes.
Column {
    id: root
    required property PageLookView look
    required property VoiceWordsState words
    spacing: 8

    VoiceHeading { text: root.words.heading }

    VoiceGroup {
        look: root.look
        width: root.width

        VoiceGroupRow {
            look: root.look
            height: Math.max(root.look.groupRowHeight, addFields.implicitHeight + 16)
            Row {
                id: addFields
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph("plus")
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: 12 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                VoiceField {
                    id: writeField
                    anchors.verticalCenter: parent.verticalCenter
                    // Makes room for the heard words and field as they fade
                    // in, and takes it back as they fade out.
                    property real heardRoom: root.words.showsHeard ? hears.implicitWidth + heardField.width + 20 : 0
                    Behavior on heardRoom { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                    width: parent.width - x - heardRoom
                    text: root.words.write
                    placeholderText: root.words.writePrompt
                    font.weight: Font.DemiBold
                    wantsFocus: root.words.focus === VoiceWordsState.WriteField
                    onTextEdited: root.words.write = text
                    onGotFocus: root.words.focus = VoiceWordsState.WriteField
                    onLostFocus: if (root.words.focus === VoiceWordsState.WriteField) root.words.focus = VoiceWordsState.NoField
                    onAccepted: root.words.submitWrite()
                }
                Text {
                    id: hears
                    opacity: root.words.showsHeard ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.words.hearsText
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: 13.5 * Theme.pointScale
                }
                VoiceField {
                    id: heardField
                    opacity: root.words.showsHeard ? 1 : 0
                    visible: opacity > 0
                    enabled: root.words.showsHeard
                    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                    anchors.verticalCenter: parent.verticalCenter
                    width: 150
                    text: root.words.heard
                    placeholderText: root.words.heardPrompt
                    wantsFocus: root.words.focus === VoiceWordsState.HeardField
                    onTextEdited: root.words.heard = text
                    onGotFocus: root.words.focus = VoiceWordsState.HeardField
                    onLostFocus: if (root.words.focus === VoiceWordsState.HeardField) root.words.focus = VoiceWordsState.NoField
                    onAccepted: root.words.addFromFields()
                }
            }
        }

        // A written word's row fades in as it comes and out as it goes,
        // the rows under it moving up or down; the list holds its height
        // while a row fades out.
        ListView {
            id: groupRows
            property real held: 0
            width: root.width
            height: Math.max(contentHeight, held)
            interactive: false
            model: root.words.groups
            Connections {
                target: root.words.groups
                function onRowsAboutToBeRemoved() {
                    groupRows.held = groupRows.height
                    shrinking.restart()
                }
            }
            NumberAnimation on held {
                id: shrinking
                running: false
                to: 0
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }
            add: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            remove: FadeOut {}
            displaced: Transition {
                NumberAnimation { properties: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            delegate: VoiceGroupRow {
                id: group
                required property string write
                required property string accessibleName
                required property string addHelp
                required property bool open
                required property HeardChipRows chips
                look: root.look
                divided: true
                height: Math.max(root.look.groupRowHeight, groupRow.height + 18)
                Accessible.role: Accessible.Grouping
                Accessible.name: group.accessibleName

                Row {
                    id: groupRow
                    y: 9
                    width: parent.width
                    spacing: 10
                    // The word, "fixes" and the first line of chips on one
                    // baseline, the lowest of theirs.
                    readonly property real firstBaseline: Math.max(written.baselineOffset, fixes.baselineOffset,
                                                              heardForms.baselineOffset)
                    height: Math.max(written.y + written.height, fixes.y + fixes.height,
                                     heardForms.y + heardForms.height)
                    Text {
                        id: written
                        y: groupRow.firstBaseline - baselineOffset
                        text: group.write
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font.pointSize: 14.5 * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        id: fixes
                        y: groupRow.firstBaseline - baselineOffset
                        text: root.words.fixesText
                        textFormat: Text.PlainText
                        color: Paper.inkSoft
                        font.pointSize: 13.5 * Theme.pointScale
                    }
                    Flow {
                        id: heardForms
                        y: groupRow.firstBaseline - baselineOffset
                        width: groupRow.width - written.width - fixes.width - 2 * groupRow.spacing
                        spacing: 6
                        // The first part's baseline: the parts of a line
                        // stand at its top.
                        baselineOffset: {
                            for (const part of Array.from(children)) {
                                if (part.visible && part.width > 0)
                                    return part.y + part.baselineOffset
                            }
                            return 0
                        }
                        // Each heard form its row of the word's chips: one
                        // that comes fades in, one that goes fades out where
                        // it stood; those there when the row shows are simply there.
                        Repeater {
                            id: chipRepeater
                            property bool settled: false
                            Component.onCompleted: Qt.callLater(() => chipRepeater.settled = true)
                            model: group.chips
                            delegate: HeardChip {
                                id: chip
                                required heard
                                required learned
                                required removeName
                                required property bool leaving
                                removeHelp: root.words.removeHelp
                                learnedName: root.words.learnedName
                                enabled: !leaving
                                onRemove: root.words.remove(chip.heard)
                                LeavingFade {
                                    target: chip
                                    leaving: chip.leaving
                                    arrives: chipRepeater.settled
                                    onEnded: group.chips.exitEnded(chip.heard)
                                }
                            }
                        }
                        Rectangle {
                            visible: group.open
                            width: 120 + 18
                            height: moreField.implicitHeight + 6
                            baselineOffset: moreField.y + moreField.baselineOffset
                            radius: height / 2
                            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.10)
                            VoiceField {
                                id: moreField
                                x: 9
                                anchors.verticalCenter: parent.verticalCenter
                                width: 120
                                text: root.words.more
                                placeholderText: root.words.morePrompt
                                font.pointSize: 13.5 * Theme.pointScale
                                wantsFocus: group.open && root.words.focus === VoiceWordsState.MoreField
                                onTextEdited: root.words.more = text
                                onGotFocus: root.words.focus = VoiceWordsState.MoreField
                                onLostFocus: if (root.words.focus === VoiceWordsState.MoreField) root.words.focus = VoiceWordsState.NoField
                                onAccepted: root.words.addAnotherHeard(group.write)
                                Keys.onEscapePressed: root.words.closeAdding()
                            }
                        }
                        Item {
                            visible: !group.open
                            width: addRow.implicitWidth + 12
                            height: addRow.implicitHeight + 6
                            baselineOffset: addRow.y + addPrompt.y + addPrompt.baselineOffset
                            Accessible.role: Accessible.Button
                            Accessible.name: root.words.morePrompt
                            Accessible.onPressAction: root.words.openAdding(group.write)
                            C.ToolTip.visible: addHover.hovered
                            C.ToolTip.text: group.addHelp
                            HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: root.words.openAdding(group.write) }
                            Row {
                                id: addRow
                                anchors.centerIn: parent
                                spacing: 3
                                Text {
                                    text: Kit.glyph("plus")
                                    textFormat: Text.PlainText
                                    color: Paper.inkSoft
                                    font.pointSize: 11 * Theme.pointScale
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    id: addPrompt
                                    text: root.words.morePrompt
                                    textFormat: Text.PlainText
                                    color: Paper.inkSoft
                                    font.pointSize: 13.5 * Theme.pointScale
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        visible: root.words.showsLearnedNote
        leftPadding: 4
        rightPadding: 4
        spacing: 6
        Text {
            text: Kit.glyph("sparkles")
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 12 * Theme.pointScale
        }
        Text {
            text: root.words.learnedNote
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: 12 * Theme.pointScale
        }
    }
}
