import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Brenvix

// The Meeting notes page: the list column (search from nine records on,
// the coming-up day with its steps, today's and earlier days' meetings)
// beside the opened meeting. The arrow keys walk the rows, Return opens
// one, Escape goes back to Today.
Item {
    id: root
    required property MeetingsPageState page

    MeetingRowLook {
        id: rowLook
    }

    // The list lies on the sky in the glass look, but on the sheet's pane
    // in the one-list look: its words take the ink of what lies below.
    readonly property bool onSky: page.look.glass && !page.look.oneList
    readonly property color listInk: onSky ? page.look.headerInk : Paper.ink
    readonly property color listInkSoft: onSky ? page.look.headerInkSoft : Paper.inkSoft

    // A notes control: on the sky in the glass look (the sky's ink on its
    // waterline), else the sea's filled button.
    component NotesButton: Item {
        id: notesButton
        property string text
        property string help
        property bool on: true
        signal clicked()
        implicitWidth: root.page.look.glass ? skyPill.implicitWidth : kitButton.implicitWidth
        implicitHeight: root.page.look.glass ? skyPill.implicitHeight : kitButton.implicitHeight
        anchors.verticalCenter: parent.verticalCenter
        SkyPill {
            id: skyPill
            visible: root.page.look.glass
            enabled: notesButton.on
            text: notesButton.text
            help: notesButton.help
            pill: root.page.look.pill
            ink: root.page.look.headerInk
            onClicked: notesButton.clicked()
        }
        KitButton {
            id: kitButton
            visible: !root.page.look.glass
            enabled: notesButton.on
            kitStyle: KitLook.Primary
            tint: Paper.sea
            text: notesButton.text
            help: notesButton.help
            onClicked: notesButton.clicked()
        }
    }

    // A step to an earlier or a later coming-up day: the chevron alone. While
    // there is no such day it takes the kit's disabled look, which still
    // reads, rather than fading away.
    component DayStep: T.AbstractButton {
        id: step
        property string symbol
        property string help
        implicitWidth: 24
        implicitHeight: 22
        padding: 0
        KitLook {
            id: stepLook
            style: KitLook.Icon
            enabled: step.enabled
        }
        Accessible.name: help
        KitToolTip {
            text: step.help
            shown: step.hovered
        }
        hoverEnabled: true
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: Text {
            text: Kit.glyph(step.symbol)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: root.onSky ? root.page.look.headerInkSoft : stepLook.ink
            font.pointSize: 12 * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }

    RowKeys {
        id: keys
        order: root.page.order
        picked: root.page.picked
        onPickedChanged: root.page.picked = picked
        onOpen: (id) => root.page.open(id)
        onBack: root.page.back()
    }

    // The one-list look frames the page as a sheet: the way back to Today
    // and the title, with the notes control at the trailing end.
    ProductSheet {
        id: sheet
        anchors.fill: parent
        visible: root.page.look.oneList
        look: root.page.look
        title: root.page.sheetTitle
        trailing: Row {
            NotesButton {
                visible: root.page.notesControl === "start"
                on: root.page.startNotesEnabled
                text: root.page.startNotesWord
                help: root.page.startNotesHelp
                onClicked: root.page.startNotes()
            }
            NotesButton {
                visible: root.page.notesControl === "turnOn"
                text: root.page.turnOnNotesWord
                onClicked: root.page.turnOnNotes()
            }
        }
    }

    Row {
        parent: root.page.look.oneList ? sheet.contentArea : root
        anchors.fill: parent

        Column {
            id: listColumn
            width: root.page.columnWidth
            height: parent.height

            RowKeysScope {
                keys: keys
                width: parent.width
                height: parent.height - rule.height - hint.height

                // In the glass look the list lies on the sky and scrolls
                // over it: a wash keeps its words, in the sky's ink,
                // readable all down the column.
                Rectangle {
                    anchors.fill: parent
                    visible: root.onSky
                    color: root.page.look.skyWash
                }

                ListView {
                    id: scroller
                    objectName: "meetingsList"
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    topMargin: root.page.look.oneList ? 12 : 56
                    bottomMargin: 16
                    clip: true
                    spacing: 1
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.page.sections

                    // The picked row scrolls into view, with the quick
                    // spring; a row not made yet is brought at once.
                    readonly property string picked: root.page.picked
                    onPickedChanged: Qt.callLater(revealPicked)
                    ScrollIntoView {
                        id: reveal
                        flickable: scroller
                    }
                    function revealPicked() {
                        const id = root.page.picked
                        if (id === "")
                            return
                        if (id.startsWith("up:")) {
                            const rows = scroller.headerItem ? scroller.headerItem.comingUp : null
                            for (let k = 0; rows && k < rows.count; ++k) {
                                const row = rows.itemAt(k)
                                if (row && row.row.selected)
                                    return reveal.show(row)
                            }
                            return
                        }
                        const index = root.page.sections.rowOf(id)
                        if (index < 0)
                            return
                        const item = scroller.itemAtIndex(index)
                        if (item)
                            return reveal.show(item)
                        reveal.stop()
                        scroller.positionViewAtIndex(index, ListView.Contain)
                    }

                    header: Column {
                        id: list
                        width: scroller.width
                        spacing: 1
                        property alias comingUp: comingUpRows

                        PageTitle {
                            look: root.page.look
                            visible: !root.page.look.oneList
                            width: parent.width
                            text: root.page.title
                            // 10 above the notes controls; 8 below the
                            // header when it ends here.
                            bottomPadding: notesBox.visible ? 10 : 8
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }

                        // The notes controls under the title; the one-list
                        // look's sheet holds them in its header.
                        Item {
                            id: notesBox
                            visible: root.page.notesControl.length > 0 && !root.page.look.oneList
                            width: parent.width
                            height: visible ? notes.height + 8 : 0
                            Row {
                                id: notes
                                x: 4
                                spacing: 12
                                Row {
                                    visible: root.page.notesControl === "recording"
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 6
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: root.page.notesLine
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: Kit.glyph("circle.fill")
                                        textFormat: Text.PlainText
                                        color: root.page.look.recordingRed
                                        font.pointSize: 9 * Theme.pointScale
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, list.width - stopButton.width - 40)
                                        text: root.page.notesLine
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: root.page.look.glass ? root.page.look.headerInkSoft : Paper.sea
                                        font.pointSize: 12 * Theme.pointScale
                                        font.weight: Font.Medium
                                    }
                                }
                                Text {
                                    visible: root.page.notesControl === "writing"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, list.width - 8)
                                    text: root.page.notesLine
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: root.page.look.glass ? root.page.look.headerInkSoft : Paper.sea
                                    font.pointSize: 12 * Theme.pointScale
                                    font.weight: Font.Medium
                                }
                                NotesButton {
                                    id: stopButton
                                    visible: root.page.notesControl === "recording"
                                    text: root.page.stopWord
                                    onClicked: root.page.stopNotes()
                                }
                                NotesButton {
                                    visible: root.page.notesControl === "start"
                                    on: root.page.startNotesEnabled
                                    text: root.page.startNotesWord
                                    help: root.page.startNotesHelp
                                    onClicked: root.page.startNotes()
                                }
                                NotesButton {
                                    visible: root.page.notesControl === "turnOn"
                                    text: root.page.turnOnNotesWord
                                    onClicked: root.page.turnOnNotes()
                                }
                            }
                        }

                        Item {
                            visible: root.page.searchShown
                            width: parent.width
                            // 6 between the field and what follows.
                            height: visible ? 32 + 6 : 0
                        Rectangle {
                            width: parent.width
                            height: 32
                            radius: 12
                            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.08)
                            Row {
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Kit.glyph("magnifyingglass")
                                    textFormat: Text.PlainText
                                    color: Paper.inkSoft
                                }
                                C.TextField {
                                    width: list.width - 48
                                    anchors.verticalCenter: parent.verticalCenter
                                    background: null
                                    padding: 0
                                    text: root.page.search
                                    placeholderText: root.page.searchPlaceholder
                                    placeholderTextColor: Paper.inkSoft
                                    color: Paper.ink
                                    onTextEdited: root.page.search = text
                                }
                            }
                        }
                        }

                        Text {
                            visible: text.length > 0
                            width: parent.width
                            leftPadding: 10
                            rightPadding: 10
                            bottomPadding: 4
                            text: root.page.nothingComingUp
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Paper.inkSoft
                            font.pointSize: 13.5 * Theme.pointScale
                        }

                        Item {
                            visible: root.page.comingUpHeader.length > 0
                            width: parent.width
                            height: header.implicitHeight + 8
                            // A step to another day, or the clock, changes
                            // the line with a cross-fade.
                            ChangingText {
                                id: header
                                x: 8
                                y: 2
                                width: parent.width - x - earlier.width - later.width - 8
                                text: root.page.comingUpHeader
                                elide: Text.ElideRight
                                color: root.listInk
                                font.pointSize: 15 * Theme.pointScale
                                font.weight: Font.DemiBold
                            }
                            DayStep {
                                id: earlier
                                anchors.right: later.left
                                anchors.verticalCenter: header.verticalCenter
                                symbol: "chevron.left"
                                help: root.page.earlierDayLabel
                                enabled: root.page.canStepEarlier
                                onClicked: { root.page.stepEarlier(); comingUpFade.restart() }
                            }
                            DayStep {
                                id: later
                                anchors.right: parent.right
                                anchors.verticalCenter: header.verticalCenter
                                symbol: "chevron.right"
                                help: root.page.laterDayLabel
                                enabled: root.page.canStepLater
                                onClicked: { root.page.stepLater(); comingUpFade.restart() }
                            }
                        }

                        // The meetings of a day stepped to fade in, in the
                        // page's motion.
                        Column {
                            id: comingUpColumn
                            visible: comingUpRows.count > 0
                            width: parent.width
                            spacing: list.spacing
                            NumberAnimation {
                                id: comingUpFade
                                target: comingUpColumn
                                property: "opacity"
                                from: 0
                                to: 1
                                duration: Theme.changeDuration
                                easing.type: Theme.changeEasing
                            }
                            Repeater {
                                id: comingUpRows
                                model: root.page.comingUpRows
                                delegate: ComingUpRow {
                                    required property var modelData
                                    width: list.width
                                    row: modelData
                                    // The sky's pills, on its waterline, in the glass look.
                                    pill: root.page.look.glass ? root.page.look.pill : Paper.sea
                                    skyPills: root.page.look.glass
                                    ink: root.listInk
                                    inkSoft: root.listInkSoft
                                }
                            }
                        }
                    }

                    // A day's heading, or one of its meetings: only the one
                    // the row is gets made.
                    delegate: Loader {
                        id: entry
                        required property bool isHeading
                        required property string heading
                        required property string rowId
                        required property string title
                        required property string trailing
                        required property string secondLine
                        required property bool recording
                        required property bool selected
                        width: scroller.width
                        sourceComponent: isHeading ? headingLine : meetingLine
                        Component {
                            id: headingLine
                            // On the one-list sheet, the sheet's own section
                            // heading.
                            Text {
                                leftPadding: 10
                                rightPadding: 10
                                topPadding: 14
                                bottomPadding: 4
                                text: entry.heading
                                textFormat: Text.PlainText
                                color: root.page.look.oneList ? Paper.inkSoft
                                     : root.onSky ? root.page.look.headerInkSoft : Paper.sea
                                font: root.page.look.oneList
                                      ? Theme.glassFont(GlassKit.headingType, Font.DemiBold, -1, Theme.typeSize)
                                      : Qt.font({ pointSize: 12 * Theme.pointScale, weight: Font.DemiBold })
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                        }
                        Component {
                            id: meetingLine
                            MeetingListRow {
                                ink: root.listInk
                                inkSoft: root.listInkSoft
                                title: entry.title
                                trailing: entry.trailing
                                secondLine: entry.secondLine
                                recording: entry.recording
                                selected: entry.selected
                                onAction: root.page.open(entry.rowId)
                            }
                        }
                    }
                }
            }
            Rectangle {
                id: rule
                width: parent.width
                height: 1
                color: Paper.rule
            }
            RowKeysHint {
                id: hint
                width: parent.width
                text: root.page.hint
                back: root.page.backWord
            }
        }

        Rectangle {
            visible: root.page.look.oneList
            width: visible ? 1 : 0
            height: parent.height
            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.12)
        }

        // The opened meeting: its brief, the recording, the write-up, its
        // notes, or the introduction when nothing is open.
        Item {
            id: detail
            width: root.width - listColumn.width - 1
            height: parent.height
            readonly property string kind: root.page.detailKind

            Text {
                visible: detail.kind === "nothing"
                anchors.centerIn: parent
                text: root.page.detailTitle
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font: Theme.glassFont(Theme.Body, -1, -1, Theme.typeSize)
            }

            Column {
                visible: detail.kind === "intro"
                x: 28
                width: Math.min(root.page.introWidth, parent.width - 56)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                Text {
                    width: parent.width
                    text: root.page.detailTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.sea
                    font.pointSize: 44 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: root.page.introLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Paper.ink
                    font.pointSize: 18 * Theme.pointScale
                }
                Item {
                    visible: root.page.introShowsSetup
                    width: 1
                    height: 4
                }
                VoiceSetup {
                    visible: root.page.introShowsSetup
                    look: root.page.look
                    setup: root.page.setup
                    width: parent.width
                }
            }

            Loader {
                id: notesLoader
                objectName: "notesPaneLoader"
                anchors.fill: parent
                active: detail.kind === "notes" && root.page.notesPane !== null
                sourceComponent: NotebookNotesPane {
                    pane: root.page.notesPane
                    oneList: root.page.look.oneList
                    topInset: root.page.detailTop
                }
            }

            Loader {
                id: liveLoader
                objectName: "livePaneLoader"
                anchors.fill: parent
                active: detail.kind === "live" && root.page.livePane !== null
                sourceComponent: NotebookLivePane {
                    pane: root.page.livePane
                    oneList: root.page.look.oneList
                    topInset: root.page.detailTop
                }
            }
            Loader {
                id: writingLoader
                objectName: "writingPaneLoader"
                anchors.fill: parent
                active: detail.kind === "writing" && root.page.writingPane !== null
                sourceComponent: NotebookWritingPane {
                    pane: root.page.writingPane
                    oneList: root.page.look.oneList
                    topInset: root.page.detailTop
                }
            }

            Loader {
                id: briefLoader
                objectName: "briefPaneLoader"
                anchors.fill: parent
                active: detail.kind === "brief" && root.page.briefPane !== null
                sourceComponent: NotebookBriefPane {
                    pane: root.page.briefPane
                    oneList: root.page.look.oneList
                    topInset: root.page.detailTop
                }
            }

            Loader {
                id: endedLoader
                objectName: "endedPaneLoader"
                anchors.fill: parent
                active: detail.kind === "ended" && root.page.endedPane !== null
                sourceComponent: NotebookEndedPane {
                    pane: root.page.endedPane
                    oneList: root.page.look.oneList
                    topInset: root.page.detailTop
                }
            }
        }
    }

    // The corner keeps clear of the bar of the notebook page shown; 0
    // without one.
    readonly property real notebookBarWidth: {
        const loaders = [notesLoader, liveLoader, writingLoader, briefLoader, endedLoader];
        for (const loader of loaders)
            if (loader.item)
                return loader.item.barWidth;
        return 0;
    }
    Binding {
        target: root.page.chatCorner
        property: "barWidth"
        value: root.notebookBarWidth
    }

    MeetingChatCorner {
        anchors.fill: parent
        z: 10
        corner: root.page.chatCorner
    }
}
