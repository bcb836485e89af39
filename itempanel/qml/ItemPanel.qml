import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The item panel: one item in full. A scrolling column of its slots, each
// present only when it has something to show, the closing buttons floating
// at the top (or standing on the page), and the Later picker next to its
// button. Every text, choice and number comes from the panel's model; the
// view reports its sizes back. Layout changes move with the panel motion.
//   ItemPanel { panel: window.itemBody; anchors.fill: parent }
Item {
    id: root

    required property ItemPanelModel panel
    Environment.glassSea: panel.glassSea
    // The colour behind the panel, which the column fades into at its foot.
    property color backdrop: Theme.windowPaper
    readonly property real columnWidth: Math.min(panel.maxWidth, width) - 2 * panel.padX

    // A press asked for the panel motion: the next layout change moves.
    property bool moving: false
    Connections {
        target: root.panel
        function onMotionAsked() {
            root.moving = true
            settle.restart()
        }
    }
    Timer {
        id: settle
        interval: Theme.changeDuration
        onTriggered: root.moving = false
    }

    // A slot that the item may lack, made the first time it shows and then
    // kept: the next item that has it rebinds it rather than making it anew.
    component Kept: Loader {
        property bool wanted: false
        property bool made: false
        // A slot that fades comes and goes with the panel motion, keeping its
        // room until its fade out ends; it takes no click or key as it goes.
        property bool fades: false
        visible: wanted || (fades && opacity > 0)
        enabled: wanted
        opacity: !fades || wanted ? 1 : 0
        Behavior on opacity {
            enabled: fades
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }
        active: wanted || made
        onWantedChanged: if (wanted) made = true
        Component.onCompleted: if (wanted) made = true
    }

    // A panel loaded on first use goes with its loader, after its model.
    onWidthChanged: if (panel) panel.setPanelSize(width, height)
    onHeightChanged: if (panel) panel.setPanelSize(width, height)
    Component.onCompleted: {
        panel.setPanelSize(width, height)
        root.panel.actionRow.panelRoot = root
    }

    // The scrolled column, faded at its foot while more lies below.
    Item {
        id: scrolled
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: thenArea.top }

        Flickable {
            id: scroll
            anchors.fill: parent
            contentWidth: width
            contentHeight: outer.height
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            clip: true
            C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

            function reportMore() {
                root.panel.setMoreBelow(height + contentY < contentHeight - 1)
            }
            // Scrolls, with the panel motion, so that the slot sits at the
            // top (as far as the content lets it), once the column has laid
            // out what just appeared.
            function bringToTop(slot) {
                Qt.callLater(function() {
                    column.forceLayout()
                    const top = slot.mapToItem(outer, 0, 0).y
                    toTop.to = Math.max(0, Math.min(top, contentHeight - height))
                    toTop.restart()
                })
            }
            NumberAnimation {
                id: toTop
                target: scroll
                property: "contentY"
                duration: Theme.changeDuration
                easing.type: Theme.changeEasing
            }
            onContentYChanged: reportMore()
            onHeightChanged: reportMore()
            onContentHeightChanged: reportMore()

            Item {
                id: outer
                width: scroll.width
                height: column.implicitHeight + root.panel.padTop + root.panel.padBottom
                onHeightChanged: root.panel.setContentHeight(height)

                Column {
                    id: column
                    x: (outer.width - width) / 2
                    y: root.panel.padTop
                    width: root.columnWidth
                    spacing: root.panel.columnSpacing

                    // Slots move with the panel motion only after a press
                    // asked for it; a new item is laid out at once.
                    move: root.moving ? slotMove : null
                    Transition {
                        id: slotMove
                        NumberAnimation { properties: "y"; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }

                    // 0: the title and its reasons.
                    PanelHeadline {
                        width: column.width
                        view: root.panel.headline
                    }
                    // 1: the message, the agent's card or the gist.
                    PanelMessage {
                        width: column.width
                        view: root.panel.message
                    }
                    // 2: what is known of the thread.
                    KeyFacts {
                        width: column.width
                        view: root.panel.keyFacts
                    }
                    // 3: the agent's questions, or the composer of its next
                    // prompt; made for each item, so nothing picked or typed
                    // passes to the next one.
                    Loader {
                        width: column.width
                        active: root.panel.agentAnswer === "questions" && root.panel.questions !== null
                        visible: active
                        sourceComponent: AgentQuestionsView { view: root.panel.questions }
                    }
                    Loader {
                        width: column.width
                        active: root.panel.agentAnswer === "promptComposer" && root.panel.promptComposer !== null
                        visible: active
                        sourceComponent: NextPromptComposer { composer: root.panel.promptComposer }
                    }
                    // 4: the reply, or "Writing a draft…", or in its place
                    // the hand-off picker or note.
                    Kept {
                        wanted: root.panel.replySlot === "handOffPicker"
                        fades: true
                        width: column.width
                        sourceComponent: HandOffPicker {
                            width: column.width
                            // The slot's fade decides; the people stay as it fades out.
                            showing: true
                            view: root.panel.handOffPicker
                            trailing: Component { ItemAgentChoices { view: root.panel.handOffRows } }
                        }
                    }
                    Kept {
                        wanted: root.panel.replySlot === "handOffNote"
                        fades: true
                        width: column.width
                        sourceComponent: HandOffNoteEditor {
                            width: column.width
                            view: root.panel.handOffNote
                        }
                    }
                    Kept {
                        wanted: root.panel.replySlot === "writing"
                        width: column.width
                        sourceComponent: Item {
                            width: column.width
                            height: Math.max(root.panel.writingMinHeight, writing.implicitHeight)
                            ThinkingPill {
                                id: writing
                                anchors.centerIn: parent
                                text: root.panel.writingText
                            }
                        }
                    }
                    // The reply, what it commits the user to, and that the
                    // person wrote while the item was put off.
                    Kept {
                        wanted: root.panel.replySlot === "composer" && root.panel.composer.shown
                        width: column.width
                        sourceComponent: Column {
                            width: column.width
                            spacing: root.panel.replySpacing
                            ReplyComposer {
                                width: parent.width
                                view: root.panel.composer
                            }
                            // Each shows while it is drawn (it fades in and out).
                            Loader {
                                active: root.panel.stance !== null
                                visible: item !== null && item.opacity > 0
                                sourceComponent: DraftStance { stance: root.panel.stance }
                            }
                            Loader {
                                width: parent.width
                                active: root.panel.wroteAgain !== null
                                visible: item !== null && item.opacity > 0
                                sourceComponent: WroteAgainLine {
                                    line: root.panel.wroteAgain
                                    availableWidth: column.width
                                }
                            }
                        }
                    }
                    // 5: the notes to the fix's reporters, scrolled to the
                    // top when they appear and when the panel opens on them.
                    Kept {
                        id: inHandSlot
                        wanted: root.panel.showsInHandNotes
                        fades: true
                        width: column.width
                        onWantedChanged: if (wanted) scroll.bringToTop(inHandSlot)
                        Component.onCompleted: if (wanted) scroll.bringToTop(inHandSlot)
                        sourceComponent: InHandNotes {
                            width: column.width
                            view: root.panel.inHandNotes
                        }
                    }
                    // 6, 7: the calendar hold and the move being offered,
                    // each coming and going with a fade, its last rows
                    // shown while it fades out.
                    Kept {
                        wanted: root.panel.holdPreview.shown
                        fades: true
                        width: column.width
                        sourceComponent: HoldPreviewView {
                            width: column.width
                            showing: true
                            view: root.panel.holdPreview
                        }
                    }
                    Kept {
                        wanted: root.panel.movePreview.shown
                        fades: true
                        width: column.width
                        sourceComponent: MovePreviewView {
                            width: column.width
                            showing: true
                            view: root.panel.movePreview
                        }
                    }
                    // 8: the steps a coding agent handed over.
                    Kept {
                        wanted: root.panel.handOffRows.showsSteps
                        width: column.width
                        sourceComponent: ItemHandoffSteps {
                            width: column.width
                            view: root.panel.handOffRows
                        }
                    }
                    // 9: who the reply goes to.
                    Kept {
                        wanted: root.panel.showsRecipients && root.panel.recipients.form !== "none"
                        width: column.width
                        sourceComponent: PanelRecipients { view: root.panel.recipients }
                    }
                    // 10: the sending row, the hand-off send row or the main row.
                    Kept {
                        wanted: root.panel.actionSlot === "sending"
                        width: column.width
                        sourceComponent: SendingRow { view: root.panel.handOffRows }
                    }
                    Kept {
                        wanted: root.panel.actionSlot === "handOff"
                        width: column.width
                        sourceComponent: HandOffSendRow { view: root.panel.handOffRows }
                    }
                    Kept {
                        wanted: root.panel.actionSlot === "handOff" && root.panel.handOffRows.offersAgents
                        width: column.width
                        sourceComponent: ItemAgentChoices { view: root.panel.handOffRows }
                    }
                    PanelActionRow {
                        visible: root.panel.actionSlot === "main" && view.mainRowShown
                        width: column.width
                        view: root.panel.actionRow
                    }
                    // 11: the work the item offers.
                    PanelWorkRow {
                        width: column.width
                        view: root.panel.actionRow
                    }
                    // 12: where the item came from and what else passed with its person.
                    Kept {
                        wanted: root.panel.showsContext && root.panel.context.shown
                        width: column.width
                        sourceComponent: ItemContextSections { view: root.panel.context }
                    }
                }
            }
        }
    }

    // What came before the item and what comes after it, under the column.
    ThenArea {
        id: thenArea
        anchors.bottom: parent.bottom
        width: root.width
        view: root.panel.thenTray
    }

    // The column's last points fade into the backdrop while more lies below.
    Rectangle {
        visible: root.panel.fadeHeight > 0
        y: scrolled.height - height
        width: root.width
        height: root.panel.fadeHeight
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.backdrop.r, root.backdrop.g, root.backdrop.b, 0) }
            GradientStop { position: 1; color: root.backdrop }
        }
    }

    // A click anywhere outside the open picker closes it.
    MouseArea {
        anchors.fill: parent
        visible: root.panel.laterOpen
        Accessible.ignored: true
        onClicked: root.panel.closeLater()
    }

    // The closing buttons, floating at the top right of the column.
    Item {
        id: clusterPlace
        visible: root.panel.showsCluster
        x: (root.width - Math.min(root.panel.maxWidth, root.width)) / 2 + root.panel.padX
        y: root.panel.clusterTop
        width: root.columnWidth
        height: cluster.height

        Item {
            id: cluster
            anchors.right: parent.right
            width: clusterRow.implicitWidth + 2 * root.panel.clusterPadding
            height: clusterRow.implicitHeight + 2 * root.panel.clusterPadding
            onWidthChanged: root.panel.setClusterWidth(width)
            Accessible.role: Accessible.Grouping
            Accessible.name: root.panel.clusterLabel

            // A capsule of the opaque message surface with a soft shadow:
            // black at 8%, radius 8, 2 down.
            CardSurface {
                id: clusterSurface
                anchors.fill: parent
                anchors.margins: -margin
                fill: Paper.messageOpaqueSurface
                radii: [cluster.height / 2]
                shadow: Qt.rgba(0, 0, 0, root.panel.clusterShadowOpacity)
                shadowRadius: root.panel.clusterShadowRadius
                shadowY: root.panel.clusterShadowY
            }

            Row {
                id: clusterRow
                x: root.panel.clusterPadding
                y: root.panel.clusterPadding
                spacing: root.panel.clusterSpacing
                // Counted, so the next item's words rebind the ones standing.
                Repeater {
                    model: root.panel.actionRow.cluster.length
                    PanelClosingWord {
                        required property int index
                        view: root.panel.actionRow
                        entry: root.panel.actionRow.cluster[index] ?? gone
                    }
                }
            }
        }
    }

    // The Later picker: under the cluster, or next to the Later button; made
    // the first time it opens and kept. It comes in hidden and shows at
    // once, so its first opening grows and fades in as every later one does,
    // and it shrinks and fades out where it stood.
    Loader {
        id: pickerPlace
        property bool made: false
        readonly property bool wanted: root.panel.pickerShown
        active: wanted || made
        onWantedChanged: if (wanted) made = true
        Component.onCompleted: if (wanted) made = true
        sourceComponent: LaterPicker {
            id: picker
            property bool ready: false
            readonly property bool open: ready && pickerPlace.wanted
            picker: root.panel.picker
            // It takes no key or click while it fades out.
            enabled: open
            visible: opacity > 0
            Component.onCompleted: ready = true
            x: root.panel.pickerPlacement === "bar" ? clusterPlace.x + clusterPlace.width - width : root.panel.pickerOrigin.x
            y: root.panel.pickerPlacement === "bar" ? clusterPlace.y + root.panel.pickerBarOffset : root.panel.pickerOrigin.y
            onWidthChanged: root.panel.setPickerSize(width, height)
            onHeightChanged: root.panel.setPickerSize(width, height)
            transformOrigin: root.panel.pickerGrowsFrom === "topTrailing" ? Item.TopRight
                           : root.panel.pickerGrowsFrom === "bottomLeading" ? Item.BottomLeft : Item.TopLeft
            opacity: open ? 1 : 0
            scale: open || Appearance.reduceMotion ? 1 : root.panel.pickerScaleFrom
            Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
            Behavior on scale { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        }
    }
}
