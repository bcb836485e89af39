import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The simple look's compact item card (windows/SimpleItemCard.h): a
// scrolling column of the title, the header block, the agent's questions or
// next-prompt composer, the reply box and the thread brief, with the action
// bar pinned under it. Every text, choice and number comes from the card's
// model; the typed reply lives in the item's body.
Item {
    id: root
    required property SimpleItemCardModel card
    readonly property var layout: card.layout
    readonly property real columnWidth: Math.min(width - 2 * layout.padX, layout.maxWidth)

    function openMore() { bar.openMore() }

    // Another item fades in over where the last one stood; the first one
    // is simply there.
    readonly property string shownId: card.loopId
    property bool settled: false
    property string lastShownId: ""
    Component.onCompleted: Qt.callLater(() => settled = true)
    onShownIdChanged: {
        if (settled && lastShownId !== "" && shownId !== "")
            swap.restart()
        if (shownId !== "")
            lastShownId = shownId
    }
    NumberAnimation {
        id: swap
        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: Appearance.reduceMotion ? root.layout.reducedMs : root.layout.fadeMs
        easing.type: Easing.InOutQuad
    }

    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: divider.top }
        clip: true
        contentWidth: width
        contentHeight: column.height + root.layout.padTop + root.layout.padBottom
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar { policy: C.ScrollBar.AsNeeded }

        Column {
            id: column
            x: (scroller.width - width) / 2
            y: root.layout.padTop
            width: root.columnWidth
            spacing: root.layout.sectionSpacing

            // The title can be selected and copied.
            TextEdit {
                objectName: "cardTitle"
                width: parent.width
                text: root.card.title
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                color: Theme.primary
                font.pointSize: root.layout.titleSize * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            SimpleHeader {
                width: parent.width
                card: root.card
            }

            Loader {
                width: parent.width
                active: root.card.showsQuestions && root.card.questions !== null
                visible: active
                sourceComponent: AgentQuestionsView { view: root.card.questions }
            }
            Loader {
                width: parent.width
                active: root.card.showsPromptComposer && root.card.promptComposer !== null
                visible: active
                sourceComponent: NextPromptComposer { composer: root.card.promptComposer }
            }

            ThinkingPill {
                width: parent.width
                height: Math.max(implicitHeight, root.layout.draftingMinHeight)
                visible: root.card.replySection === "drafting"
                text: root.card.writingText
            }
            Column {
                width: parent.width
                visible: root.card.replySection === "reply"
                spacing: root.layout.replySpacing
                SimpleReply {
                    id: reply
                    width: parent.width
                    card: root.card
                }
                Loader {
                    active: root.card.stance !== null
                    visible: active
                    sourceComponent: DraftStance { stance: root.card.stance }
                }
                Loader {
                    width: parent.width
                    active: root.card.wroteAgain !== null
                    visible: active && root.card.wroteAgain.shown
                    sourceComponent: WroteAgainLine { line: root.card.wroteAgain }
                }
            }

            HandoffStepsView {
                width: parent.width
                visible: root.card.showsSteps
                steps: root.card.steps
                toggle: (index, done) => root.card.setStep(index, done)
            }

            // The thread's brief comes and goes with a fade, keeping the
            // brief it showed until its fade out ends.
            Column {
                id: briefBlock
                readonly property bool shown: root.card.showsBrief && root.card.brief !== null
                property var held: null
                Binding {
                    target: briefBlock
                    property: "held"
                    value: root.card.brief
                    when: briefBlock.shown
                    restoreMode: Binding.RestoreNone
                }
                width: parent.width
                spacing: root.layout.briefSpacing
                opacity: shown ? 1 : 0
                visible: opacity > 0
                enabled: shown
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.hairline
                }
                Loader {
                    width: parent.width
                    active: briefBlock.held !== null
                    sourceComponent: ThreadBriefView { brief: briefBlock.held }
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors { left: parent.left; right: parent.right; bottom: bar.top }
        height: 1
        color: Theme.hairline
    }

    SimpleActionBar {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        card: root.card
    }
}
