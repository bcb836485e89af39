import QtQuick
import Brenvix

// One work slot of a card's detail content: a coding agent's plan waiting
// for approval, what an agent asks about (as a plan, a change list or its
// plain text), the parts of a meeting recap or a customer fix, hand-off
// steps, the preview of a calendar hold or the hand-off picker. The card
// chose the view and gave what it shows.
Item {
    id: root

    required property LoopCardView card
    // The slot's map; its "work" tells the view.
    required property var entry
    readonly property var work: entry.work

    // A view that takes no room leaves no room above it either, so that the
    // caller's column gives it no spacing.
    implicitHeight: loader.item && loader.item.implicitHeight > 0 ? edge.height + root.work.topPadding : 0

    // The hold preview and the hand-off picker come in with a fade and a
    // move from the top edge, their whole height, the card growing with
    // them, and leave the same way, showing what they last showed; then
    // `gone` tells the card. The motion starts from nothing; no binding
    // holds it, which the card's changes would otherwise set back.
    readonly property bool slidesIn: work.view === "holdPreview" || work.view === "handOff"
    readonly property bool leaving: entry.leaving === true
    // Cancelled, a picker or a preview fading out takes no click or key.
    enabled: !leaving
    signal gone()
    Component.onCompleted: {
        if (!slidesIn)
            return
        if (leaving) {
            // Made after its exit began: nothing to move.
            edge.shown = 0
            Qt.callLater(() => root.gone())
        } else
            arrive.start()
    }
    onLeavingChanged: {
        if (!slidesIn)
            return
        arrive.stop()
        leave.stop()
        if (leaving) {
            leave.start()
        } else {
            // Back before its exit ended: it comes in again from where it is.
            comeBack.start()
        }
    }
    NumberAnimation { id: arrive; target: edge; property: "shown"; from: 0; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    NumberAnimation { id: comeBack; target: edge; property: "shown"; to: 1; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    SequentialAnimation {
        id: leave
        NumberAnimation { target: edge; property: "shown"; to: 0; duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        ScriptAction { script: root.gone() }
    }

    EdgeSlot {
        id: edge
        y: root.work.topPadding
        width: root.width
        shown: 1
        Loader {
            id: loader
            objectName: "workSlotView"
            width: parent.width
            sourceComponent: {
                switch (root.work.view) {
                case "planAsk": return planAsk
                case "planDetail": return planDetail
                case "diffDetail": return diffDetail
                case "meetingRecap": return meetingRecap
                case "fixParts": return fixParts
                case "steps": return steps
                case "holdPreview": return holdPreview
                case "handOff": return handOff
                default: return plainDetail
                }
            }
        }
    }

    Component {
        id: planAsk
        AgentPlanAsk {
            width: parent ? parent.width : 0
            ask: root.card.planAsk
            plan: root.work.plan
        }
    }

    Component {
        id: planDetail
        LoopCardPlanDetail {
            width: parent ? parent.width : 0
            rows: root.work.rows
            more: root.work.more
        }
    }

    Component {
        id: diffDetail
        LoopCardDiffDetail {
            width: parent ? parent.width : 0
            header: root.work.header
            rows: root.work.rows
            more: root.work.more
            spoken: root.work.spoken
        }
    }

    // The agent's detail as it stands: the first lines, or for a waiting
    // agent the last ones.
    Component {
        id: plainDetail
        Rectangle {
            width: parent ? parent.width : 0
            implicitHeight: clipper.height + 18
            radius: 10
            color: Theme.hoverWash
            FontMetrics {
                id: metrics
                font: detailText.font
            }
            Item {
                id: clipper
                x: 11
                y: 9
                width: parent.width - 22
                height: root.work.cutAtStart
                        ? Math.min(detailText.implicitHeight, Math.ceil(metrics.lineSpacing * root.work.lines))
                        : detailText.height
                clip: root.work.cutAtStart
                Text {
                    id: detailText
                    width: parent.width
                    anchors.bottom: root.work.cutAtStart ? parent.bottom : undefined
                    text: root.work.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: root.work.cutAtStart ? 100000 : root.work.lines
                    elide: root.work.cutAtStart ? Text.ElideNone : Text.ElideRight
                    color: Theme.primary
                    font.family: "monospace"
                    font.pointSize: 12 * Theme.pointScale
                }
            }
        }
    }

    Component {
        id: meetingRecap
        MeetingCardParts { width: parent ? parent.width : 0; card: root.card }
    }

    Component {
        id: fixParts
        FixParts { width: parent ? parent.width : 0; card: root.card }
    }

    Component {
        id: steps
        Column {
            width: parent ? parent.width : 0
            spacing: 6
            Row {
                visible: root.work.label !== ""
                spacing: 5
                Text {
                    text: Kit.glyph(root.work.symbol)
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    Accessible.ignored: true
                }
                Text {
                    text: root.work.label
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }
            HandoffStepsView {
                topPadding: 2
                width: parent.width
                steps: root.work.steps
                toggle: (index, done) => root.card.draft.setStep(index, done)
            }
        }
    }

    Component {
        id: holdPreview
        HoldPreviewView {
            width: parent ? parent.width : 0
            showing: true
            view: root.card.holdPreview
        }
    }

    Component {
        id: handOff
        HandOffPicker {
            width: parent ? parent.width : 0
            showing: true
            view: root.card.handOffPicker
            trailing: Component { ItemAgentChoices { view: root.card.handOffAgents } }
        }
    }
}
