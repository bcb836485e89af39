import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brenvix

// The work around the open meeting: the way back, its title, times and
// people, Join and the calendar; the stage switcher; before the call what to
// clear first, during it the points to talk about, after it the recap or
// the promises still owed.
Flickable {
    id: root

    property MeetingWorkView work: null

    implicitHeight: Math.min(column.implicitHeight + 24, 640)
    contentWidth: width
    contentHeight: column.implicitHeight + 24
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Accessible.role: Accessible.Grouping
    Accessible.name: work ? work.title : ""

    // A section's heading, read out as one by a screen reader.
    component Heading: Text {
        textFormat: Text.PlainText
        font.pointSize: 12.5 * Theme.pointScale
        font.weight: Font.DemiBold
        leftPadding: 4
        rightPadding: 4
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component ItemCard: Rectangle {
        id: itemCard
        property var rows: []
        Layout.fillWidth: true
        implicitHeight: itemColumn.implicitHeight
        radius: 14
        color: Theme.cardFill
        Column {
            id: itemColumn
            width: parent.width
            Repeater {
                model: itemCard.rows
                delegate: Item {
                    id: rowItem
                    required property var modelData
                    required property int index
                    width: itemColumn.width
                    height: planRow.implicitHeight
                    PlanRow {
                        id: planRow
                        width: parent.width
                        row: rowItem.modelData
                        onOpen: (id) => root.work.openItem(id)
                    }
                    Rectangle {
                        visible: rowItem.index > 0
                        x: 52
                        width: parent.width - 52
                        height: 0.5
                        color: Theme.hairline
                    }
                }
            }
        }
    }

    ColumnLayout {
        id: column
        x: Math.max(12, (root.width - width) / 2)
        y: 12
        width: Math.min(600, root.width - 24)
        spacing: 16

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            QuietButton {
                text: root.work ? root.work.backTitle : ""
                symbol: "chevron.left"
                tint: Paper.sea
                help: root.work ? root.work.backHelp : ""
                onClicked: root.work.back()
            }
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    Text {
                        text: root.work ? root.work.title : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.primary
                        font.pointSize: 19 * Theme.pointScale
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    Text {
                        text: root.work ? root.work.subtitle : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                        Layout.fillWidth: true
                    }
                }
                PrimaryButton {
                    visible: root.work !== null && root.work.hasJoin
                    text: root.work ? root.work.joinTitle : ""
                    symbol: "video.fill"
                    tint: Paper.coral
                    help: root.work ? root.work.joinHelp : ""
                    onClicked: root.work.join()
                }
                IconButton {
                    visible: root.work !== null && root.work.hasCalendar
                    symbol: "calendar"
                    help: root.work ? root.work.calendarHelp : ""
                    onClicked: root.work.openCalendar()
                }
            }
        }

        // The stage switcher: a segmented picker. The shown stage sits on a
        // raised thumb that slides to the segment chosen, with the change's
        // motion (the spring, or the short ease under reduced motion); a
        // hairline parts the two segments beside neither of which it sits.
        Item {
            id: switcher
            objectName: "stageSwitcher"
            readonly property var look: root.work ? root.work.switcher : ({ "height": 0, "radius": 0, "inset": 0 })
            readonly property int count: root.work ? root.work.stages.length : 0
            readonly property real segment: count > 0 ? (width - 2 * look.inset) / count : 0
            // The thumb's place, which moves with the shown stage.
            property real slot: root.work ? root.work.stageIndex : 0
            property bool settled: false
            Component.onCompleted: Qt.callLater(() => switcher.settled = true)
            Behavior on slot {
                enabled: switcher.settled
                NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
            }
            Layout.fillWidth: true
            implicitHeight: look.height
            Accessible.role: Accessible.PageTabList
            Accessible.name: root.work ? root.work.stagesLabel : ""

            Rectangle {
                anchors.fill: parent
                radius: switcher.look.radius
                color: Theme.subtleFill
                border.width: 1
                border.color: Theme.hairline
            }
            Repeater {
                model: Math.max(0, switcher.count - 1)
                delegate: Rectangle {
                    required property int index
                    visible: root.work !== null && root.work.stageIndex !== index && root.work.stageIndex !== index + 1
                    x: switcher.look.inset + switcher.segment * (index + 1)
                    y: switcher.height / 4
                    width: 1
                    height: switcher.height / 2
                    color: Theme.hairline
                }
            }
            Rectangle {
                objectName: "stageThumb"
                x: switcher.look.inset + switcher.segment * switcher.slot
                y: switcher.look.inset
                width: switcher.segment
                height: switcher.height - 2 * switcher.look.inset
                radius: switcher.look.radius - switcher.look.inset
                color: Theme.raisedFill
                border.width: 1
                border.color: Theme.hairline
            }
            Row {
                x: switcher.look.inset
                Repeater {
                    model: root.work ? root.work.stages : []
                    delegate: Item {
                        id: segment
                        required property string modelData
                        readonly property bool chosen: root.work !== null && root.work.stage === modelData
                        width: switcher.segment
                        height: switcher.height
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData
                        Accessible.selected: chosen
                        Accessible.onPressAction: root.work.pickStage(modelData)
                        Text {
                            anchors.centerIn: parent
                            text: segment.modelData
                            textFormat: Text.PlainText
                            color: segment.chosen ? Theme.primary : Theme.secondary
                            font.pointSize: (root.work ? switcher.look.textSize : Theme.captionSize) * Theme.pointScale
                            font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        TapHandler { onTapped: root.work.pickStage(segment.modelData) }
                    }
                }
            }
        }

        // Before.
        ColumnLayout {
            visible: root.work !== null && root.work.stage === "Before"
            spacing: 16
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 7
                Layout.fillWidth: true
                Heading { text: root.work ? root.work.clearTitle : ""; color: Paper.coral }
                ItemCard { visible: rows.length > 0; rows: root.work ? root.work.clearRows : [] }
                Text {
                    visible: root.work !== null && root.work.clearRows.length === 0
                    text: Kit.glyph("checkmark.circle") + " " + (root.work ? root.work.readyLine : "")
                    textFormat: Text.PlainText
                    color: Paper.kelp
                    font.pointSize: 13 * Theme.pointScale
                    leftPadding: 4
                    rightPadding: 4
                }
            }
            ColumnLayout {
                visible: root.work !== null && root.work.prepRows.length > 0
                spacing: 7
                Layout.fillWidth: true
                Heading { text: root.work ? root.work.foundTitle : ""; color: Paper.sea }
                ItemCard { rows: root.work ? root.work.prepRows : [] }
            }
            // The prep card, while nothing was found yet.
            Rectangle {
                id: prepCard
                readonly property var controls: root.work ? root.work.prep.controls : null
                visible: root.work !== null && root.work.prepRows.length === 0 && controls !== null
                Layout.fillWidth: true
                implicitHeight: prepColumn.implicitHeight + 24
                radius: 14
                color: Theme.cardFill
                Column {
                    id: prepColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 6
                    Heading { text: root.work ? root.work.prepTitle : ""; color: Paper.sea }
                    Text {
                        width: parent.width
                        text: root.work ? root.work.prepLine : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.bodySize * Theme.pointScale
                    }
                    // Made while shown, so the offer is noted on screen.
                    Loader {
                        active: prepCard.visible
                        width: parent.width
                        sourceComponent: PrepControls {
                            width: prepColumn.width
                            controls: prepCard.controls
                        }
                    }
                }
            }
            ColumnLayout {
                visible: root.work !== null && root.work.hasNotes
                spacing: 6
                Layout.fillWidth: true
                Heading { text: root.work ? root.work.lastTimeTitle : ""; color: Theme.secondary }
                MeetingNotesView {
                    notes: root.work ? root.work.notes : null
                    Layout.fillWidth: true
                }
            }
        }

        // During.
        ColumnLayout {
            visible: root.work !== null && root.work.stage === "During"
            spacing: 7
            Layout.fillWidth: true
            Heading { text: root.work ? root.work.talkTitle : ""; color: Theme.secondary }
            Rectangle {
                visible: root.work !== null && root.work.points.length > 0
                Layout.fillWidth: true
                implicitHeight: points.implicitHeight
                radius: 14
                color: Theme.cardFill
                Column {
                    id: points
                    width: parent.width
                    Repeater {
                        model: root.work ? root.work.points : []
                        delegate: Item {
                            id: point
                            required property var modelData
                            required property int index
                            width: points.width
                            height: pointRow.implicitHeight + 20
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: modelData.text
                            Accessible.checkable: true
                            Accessible.checked: modelData.raised
                            Accessible.onPressAction: root.work.togglePoint(point.modelData.id)
                            Accessible.onToggleAction: root.work.togglePoint(point.modelData.id)
                            RowLayout {
                                id: pointRow
                                x: 12
                                y: 10
                                width: parent.width - 24
                                spacing: 12
                                Text {
                                    text: Kit.glyph(point.modelData.raised ? "checkmark.circle.fill" : "circle")
                                    textFormat: Text.PlainText
                                    color: point.modelData.raised ? Paper.kelp : Theme.inkSecondary
                                    // Ticking: the 0.2 s spring, or the short ease.
                                    Behavior on color { ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
                                    font.pointSize: 16 * Theme.pointScale
                                    Layout.alignment: Qt.AlignTop
                                }
                                ColumnLayout {
                                    spacing: 2
                                    Layout.fillWidth: true
                                    Text {
                                        text: point.modelData.text
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.strikeout: point.modelData.raised
                                        color: point.modelData.raised ? Theme.secondary : Theme.primary
                                        Behavior on color { ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
                                        font.pointSize: 13.5 * Theme.pointScale
                                        Layout.fillWidth: true
                                    }
                                    Text {
                                        text: point.modelData.why
                                        textFormat: Text.PlainText
                                        color: Theme.inkSecondary
                                        font.pointSize: Theme.captionSize * Theme.pointScale
                                        Layout.fillWidth: true
                                    }
                                }
                            }
                            Rectangle {
                                visible: point.index > 0
                                x: 40
                                width: parent.width - 40
                                height: 0.5
                                color: Theme.hairline
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: root.work.togglePoint(point.modelData.id) }
                        }
                    }
                }
            }
            Text {
                visible: root.work !== null && root.work.points.length === 0
                text: root.work ? root.work.nothingOpenLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: 13 * Theme.pointScale
                Layout.fillWidth: true
            }
            Text {
                text: root.work ? root.work.duringNote : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
                topPadding: 4
                Layout.fillWidth: true
            }
        }

        // After.
        Rectangle {
            visible: root.work !== null && root.work.stage === "After" && root.work.recap !== null
            Layout.fillWidth: true
            implicitHeight: recapColumn.implicitHeight + 24
            radius: 14
            color: Theme.cardFill
            ColumnLayout {
                id: recapColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
                MeetingCardParts {
                    Layout.fillWidth: true
                    parts: root.work && root.work.recap ? root.work.recap : emptyParts
                }
                SoftButton {
                    visible: root.work !== null && root.work.recapOpen
                    text: root.work ? root.work.recapTitle : ""
                    symbol: "envelope"
                    tint: Paper.sea
                    help: root.work ? root.work.recapHelp : ""
                    onClicked: root.work.openRecap()
                }
            }
        }
        ColumnLayout {
            visible: root.work !== null && root.work.stage === "After" && root.work.recap === null
            spacing: 6
            Layout.fillWidth: true
            Heading { text: root.work ? root.work.promisesTitle : ""; color: Theme.secondary }
            Text {
                text: root.work ? root.work.promisesLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: 13 * Theme.pointScale
                Layout.fillWidth: true
            }
            ColumnLayout {
                visible: root.work !== null && root.work.owedRows.length > 0
                spacing: 7
                Layout.topMargin: 8
                Layout.fillWidth: true
                Heading { text: root.work ? root.work.owedTitle : ""; color: Theme.secondary }
                ItemCard { rows: root.work ? root.work.owedRows : [] }
            }
        }
    }

    MeetingCardPartsView { id: emptyParts }
}
