import QtQuick
import Brenvix

// The steps a coding agent handed over, numbered, each with its round mark
// that ticks it off or opens it again; only the next step shows its detail,
// its commands each with a copy button. A rail runs from each mark to the
// next. The rows, texts and states come from C++ (agents/HandoffStepsModel).
Column {
    id: root

    // Maps of agents::stepRows, in order.
    property var steps: []
    // Called with a step's index and whether it is now done.
    property var toggle: null
    // What shows under each step not done, or null; its item reads the
    // step's index as parent.stepIndex and its width as parent.stepWidth.
    property Component extras: null
    // The next step's commands show as just copied (the gallery's picture).
    property bool commandsCopied: false

    spacing: 0

    // Opens a detail's link through the link opener.
    QuoteFold { id: links }

    // Each row changes in place, so a detail fades as its step moves on.
    HandoffStepRows {
        id: rows
        rows: root.steps
    }

    Repeater {
        model: rows
        Item {
            id: step
            required property var row
            required property int index
            objectName: "step" + index
            readonly property string state: row.state
            readonly property bool isNext: state === "next"
            readonly property bool isLast: index === root.steps.length - 1
            width: root.width
            height: body.height + (isLast ? 0 : (isNext ? 12 : 8))
            // As the next step moves on, the rows open and close with the
            // change's motion (the spring, or the short ease under reduced
            // motion); the first layout is not animated.
            property bool settled: false
            Component.onCompleted: Qt.callLater(() => step.settled = true)
            Behavior on height {
                enabled: step.settled
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }

            // The rail to the next step, from just under the mark.
            Rectangle {
                visible: step.row.rail
                x: 9.5
                y: 21
                width: 1
                height: step.height - 21
                color: step.row.railDone ? Paper.seaglass : Theme.hairline
                opacity: step.row.railDone ? 0.5 : 1
            }

            Item {
                id: mark
                width: 20
                height: 20
                property bool hovering: hover.containsMouse
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: step.state === "done" ? Paper.seaglassInk : step.isNext ? Paper.sea : "transparent"
                    border.width: step.state === "later" ? 1.2 : 0
                    border.color: mark.hovering ? Qt.alpha(Paper.sea, 0.6) : Theme.hairline
                }
                Text {
                    anchors.centerIn: parent
                    text: step.state === "done" || mark.hovering ? Kit.glyph("checkmark") : step.row.number
                    textFormat: Text.PlainText
                    color: step.state === "later" ? (mark.hovering ? Paper.sea : Theme.inkSecondary) : Theme.cardSurface
                    font.pointSize: (step.state === "done" ? 9 : 10.5) * Theme.pointScale
                    font.weight: step.state === "done" ? Font.Bold : step.isNext ? Font.DemiBold : Font.Medium
                }
                Accessible.role: Accessible.Button
                Accessible.name: step.row.accessibleName
                Accessible.description: step.row.accessibleHint
                Accessible.onPressAction: if (root.toggle) root.toggle(step.index, step.state !== "done")
                MouseArea {
                    id: hover
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (root.toggle) root.toggle(step.index, step.state !== "done")
                }
                KitToolTip {
                    text: step.row.tip
                    shown: mark.hovering
                }
            }

            Column {
                id: body
                x: mark.width + 10
                width: step.width - x
                spacing: 6
                Text {
                    topPadding: 1.5
                    width: parent.width
                    text: step.row.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: step.isNext ? Theme.primary : step.state === "done" ? Theme.inkSecondary : Theme.secondary
                    Behavior on color {
                        enabled: step.settled
                        ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    font.pointSize: (step.isNext ? Theme.bodySize + 0.5 : Theme.bodySize) * Theme.pointScale
                    font.weight: step.isNext ? Font.DemiBold : Font.Normal
                }
                Column {
                    id: detail
                    objectName: "detail"
                    // The detail last shown: it stays while it fades out.
                    property var kept: []
                    readonly property var parts: step.row.parts
                    onPartsChanged: if (parts.length > 0) kept = parts
                    Component.onCompleted: kept = parts
                    width: parent.width
                    spacing: 6
                    visible: opacity > 0 && kept.length > 0
                    enabled: step.isNext && parts.length > 0
                    opacity: step.isNext && parts.length > 0 ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    Repeater {
                        model: detail.kept
                        Loader {
                            id: part
                            required property var modelData
                            width: parent.width
                            sourceComponent: modelData.code ? codePart : textPart
                            Component {
                                id: textPart
                                Text {
                                    width: part.width
                                    text: part.modelData.text
                                    textFormat: Text.StyledText
                                    wrapMode: Text.Wrap
                                    color: Theme.secondary
                                    linkColor: Paper.sea
                                    lineHeight: 1.1
                                    font.pointSize: Theme.bodySize * Theme.pointScale
                                    onLinkActivated: link => links.openLink(link)
                                }
                            }
                            Component {
                                id: codePart
                                CommandWell {
                                    width: part.width
                                    command: part.modelData.text
                                    help: part.modelData.copyHelp
                                    copiedAtStart: root.commandsCopied
                                }
                            }
                        }
                    }
                }
                Loader {
                    readonly property int stepIndex: step.index
                    readonly property real stepWidth: body.width
                    active: root.extras !== null && step.state !== "done"
                    sourceComponent: active ? root.extras : null
                }
            }
        }
    }
}
