import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The open before/after tray: one row per past entry, then, with steps, the
// "Now" row headed "After this" and one row per step, each hung on the rail
// beside its day or time word. A step shows where it stands beside its text,
// or under it when the two do not fit side by side. Drawn on the tray's
// background; everything in it in the plain look.
//   ThenTray { width: parent.width; view: panel.thenTray }
Item {
    id: root

    required property ThenTrayView view
    readonly property real inset: Environment.glassSea ? view.glassInset : 0
    readonly property real columnWidth: Math.min(view.maxWidth, width - 2 * inset) - 2 * view.padX
    readonly property real contentWidth: columnWidth - view.labelWidth - view.railWidth - 2 * view.rowSpacing

    implicitWidth: 480
    implicitHeight: column.implicitHeight + view.padTop + view.padBottom + inset
    Accessible.role: Accessible.Grouping
    Accessible.name: view.label

    // What a row reads in the moment between the list shrinking and the
    // row going.
    readonly property var goneRow: ({
        kind: "", id: "", label: "", labelTone: "", dot: "", top: false, bottom: false, text: "", line: "",
        soft: false, help: "", opens: false, indicator: "", indicatorText: "", indicatorSymbol: "",
        indicatorTone: "", button: "", buttonEnabled: false
    })

    function tone(name) {
        return name === "sea" ? Paper.sea : name === "kelp" ? Paper.kelp : name === "coral" ? Paper.coral
             : Theme.inkSecondary
    }
    function textSize(type) { return Theme.textSize(type, Theme.typeSize) * Theme.pointScale }

    TrayFill {
        anchors.fill: parent
        inset: root.inset
        radius: root.view.glassRadius
    }

    // Where a step stands: a button, a label with its symbol, the working
    // pulse, or a stopped label with its Retry button.
    component Indicator: Row {
        id: indicator
        required property var entry
        required property int rowIndex
        spacing: entry.indicator === "running" ? root.view.runningSpacing
               : entry.indicator === "failed" ? root.view.failedSpacing : 0

        HoverHandler { id: indicatorHover }
        C.ToolTip.visible: indicatorHover.hovered && indicator.entry.help !== ""
        C.ToolTip.text: indicator.entry.help
        C.ToolTip.delay: Theme.toolTipDelay

        PanelButton {
            visible: indicator.entry.indicator === "offer"
            anchors.verticalCenter: parent.verticalCenter
            kind: CapsuleLook.Tint
            size: CapsuleLook.Small
            text: indicator.entry.button
            enabled: indicator.entry.buttonEnabled
            help: indicator.entry.help
            onClicked: root.view.press(indicator.rowIndex)
        }
        WorkingPulse {
            visible: indicator.entry.indicator === "running"
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.view.workingSymbol
            color: Paper.sea
            font.pointSize: Theme.glyphSize(root.view.workingGlyph, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            visible: indicator.entry.indicator !== "offer"
            anchors.verticalCenter: parent.verticalCenter
            text: (indicator.entry.indicatorSymbol !== "" && indicator.entry.indicator !== "running"
                   ? Kit.glyph(indicator.entry.indicatorSymbol) + " " : "") + indicator.entry.indicatorText
            textFormat: Text.PlainText
            color: root.tone(indicator.entry.indicatorTone)
            font.pointSize: root.textSize(root.view.labelType)
            font.weight: indicator.entry.indicator === "running" || indicator.entry.indicator === "done"
                         || indicator.entry.indicator === "failed" ? Font.Medium : Font.Normal
            Accessible.role: Accessible.StaticText
            Accessible.name: indicator.entry.indicatorText
        }
        PanelButton {
            visible: indicator.entry.indicator === "failed" && indicator.entry.button !== ""
            anchors.verticalCenter: parent.verticalCenter
            kind: CapsuleLook.Tint
            size: CapsuleLook.Small
            text: indicator.entry.button
            help: indicator.entry.help
            onClicked: root.view.press(indicator.rowIndex)
        }
    }

    Column {
        id: column
        x: root.inset + (root.width - 2 * root.inset - Math.min(root.view.maxWidth, root.width - 2 * root.inset)) / 2
           + root.view.padX
        y: root.view.padTop
        width: root.columnWidth

        // One row per entry, counted: the next item's rows rebind the ones
        // standing rather than being made anew.
        Repeater {
            model: root.view.rows.length

            Row {
                id: row
                required property int index
                // A row about to go may still read past the shortened list.
                readonly property var entry: root.view.rows[index] ?? root.goneRow
                spacing: root.view.rowSpacing
                height: Math.max(label.y + label.implicitHeight, content.height, rail.implicitHeight)
                Accessible.role: entry.kind === "step" ? Accessible.Grouping : Accessible.NoRole
                Accessible.name: entry.kind === "step" ? entry.text : ""

                Item {
                    width: root.view.labelWidth
                    height: row.height
                    Text {
                        id: label
                        width: parent.width
                        y: row.entry.kind === "past" ? root.view.pastLabelTop : root.view.stepLabelTop
                        horizontalAlignment: Text.AlignRight
                        text: row.entry.label
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: root.tone(row.entry.labelTone)
                        font.pointSize: root.textSize(row.entry.kind === "now" ? root.view.nowType : root.view.labelType)
                        font.weight: row.entry.kind === "now" ? Font.DemiBold : Font.Normal
                        font.capitalization: row.entry.kind === "now" ? Font.AllUppercase : Font.MixedCase
                        font.letterSpacing: row.entry.kind === "now" ? root.view.nowTracking : 0
                    }
                }

                ThenRail {
                    id: rail
                    view: root.view
                    dot: row.entry.dot
                    above: row.entry.top
                    below: row.entry.bottom
                    height: row.height
                }

                Item {
                    id: content
                    width: root.contentWidth
                    height: row.entry.kind === "past" ? pastText.implicitHeight + 2 * root.view.contentPadY
                          : row.entry.kind === "now" ? nowText.implicitHeight + root.view.nowContentTop + root.view.nowContentBottom
                          : step.height + 2 * root.view.contentPadY

                    // A past entry: its text, a link to its item when it opens one.
                    Text {
                        id: pastText
                        visible: row.entry.kind === "past"
                        y: root.view.contentPadY
                        width: parent.width
                        // Each form lays out the text only while it is the row's.
                        text: row.entry.kind === "past" ? row.entry.text : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        color: Theme.secondary
                        font.pointSize: root.textSize(root.view.textType)
                        Accessible.role: row.entry.opens ? Accessible.Button : Accessible.StaticText
                        Accessible.name: text
                        Accessible.onPressAction: root.view.press(row.index)

                        HoverHandler {
                            id: pastHover
                            cursorShape: row.entry.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                        TapHandler {
                            enabled: row.entry.opens
                            onTapped: root.view.press(row.index)
                        }
                        C.ToolTip.visible: pastHover.hovered && row.entry.help !== ""
                        C.ToolTip.text: row.entry.help
                        C.ToolTip.delay: Theme.toolTipDelay
                    }

                    // The "Now" row's heading.
                    Text {
                        id: nowText
                        visible: row.entry.kind === "now"
                        y: root.view.nowContentTop
                        width: parent.width
                        text: row.entry.kind === "now" ? row.entry.text : ""
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: root.textSize(root.view.textType)
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }

                    // A step: its text, and where it stands beside or under it.
                    Item {
                        id: step
                        visible: row.entry.kind === "step"
                        y: root.view.contentPadY
                        width: parent.width
                        readonly property bool beside: root.view.sideBySide(width, indicator.implicitWidth)
                        readonly property real textWidth: beside ? width - root.view.sideSpacing - indicator.implicitWidth : width
                        height: !visible ? 0
                              : beside ? Math.max(texts.implicitHeight, indicator.implicitHeight)
                              : texts.implicitHeight + root.view.stackSpacing + indicator.implicitHeight

                        Column {
                            id: texts
                            y: step.beside ? (step.height - implicitHeight) / 2 : 0
                            width: step.textWidth
                            spacing: root.view.textSpacing
                            Text {
                                width: parent.width
                                text: row.entry.kind === "step" ? row.entry.text : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                color: row.entry.soft ? Theme.secondary : Theme.primary
                                font.pointSize: root.textSize(root.view.textType)
                            }
                            Text {
                                visible: text !== ""
                                width: parent.width
                                text: row.entry.kind === "step" ? row.entry.line : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Theme.inkSecondary
                                font.pointSize: root.textSize(root.view.labelType)
                            }
                        }

                        // Made only for a step's row.
                        Loader {
                            id: indicator
                            active: row.entry.kind === "step"
                            x: step.beside ? step.width - implicitWidth : 0
                            y: step.beside ? (step.height - implicitHeight) / 2 : texts.implicitHeight + root.view.stackSpacing
                            sourceComponent: Indicator {
                                entry: row.entry
                                rowIndex: row.index
                            }
                        }
                    }
                }
            }
        }
    }
}
