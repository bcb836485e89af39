import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// What the panel knows about the item's thread: one small upper-case line
// counting the facts, files and meeting notes, which opens on a click; or
// the thread's brief under "Key facts" and the meeting notes under "From
// your meeting notes". PanelMessageFold fills the notes' document with our
// own escaped inline Markdown: only web and mail links in it can be
// clicked, in the sea colour, and their tooltip is the target.
//   KeyFacts { width: 600; view: panel.keyFacts }
Item {
    id: root

    required property KeyFactsView view

    implicitWidth: 480
    implicitHeight: view.form === "folded" ? folded.height + view.foldedTop
                  : view.form === "open" ? open.implicitHeight : 0
    visible: view.form !== ""

    component SectionHeader: Text {
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.textSize(root.view.labelType, Theme.typeSize) * Theme.pointScale
        font.weight: Font.DemiBold
        font.letterSpacing: root.view.tracking
        font.capitalization: Font.AllUppercase
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // Each form is made the first time it shows, then kept.
    component Kept: Loader {
        property bool wanted: false
        property bool made: false
        visible: wanted
        active: wanted || made
        onWantedChanged: if (wanted) made = true
        Component.onCompleted: if (wanted) made = true
    }

    Kept {
        id: folded
        wanted: root.view.form === "folded"
        y: root.view.foldedTop
        sourceComponent: Item {
            width: line.implicitWidth
            height: line.implicitHeight + 2 * root.view.labelPadding

            Row {
                id: line
                y: root.view.labelPadding
                spacing: root.view.labelSpacing
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.view.label
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.textSize(root.view.labelType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                    font.letterSpacing: root.view.tracking
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Kit.glyph(root.view.chevronSymbol)
                    textFormat: Text.PlainText
                    color: Theme.inkSecondary
                    font.pointSize: Theme.glyphSize(root.view.chevronGlyph, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
            }

            HoverHandler { id: foldedHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.view.open() }
            C.ToolTip.visible: foldedHover.hovered
            C.ToolTip.text: root.view.help
            C.ToolTip.delay: Theme.toolTipDelay
            Accessible.role: Accessible.Button
            Accessible.name: root.view.spokenLabel
            Accessible.description: root.view.hint
            Accessible.onPressAction: root.view.open()
        }
    }

    // Made, hidden, as soon as the thread has facts at all, so that opening
    // them fades their sections in.
    Loader {
        id: open
        property bool made: false
        readonly property bool wanted: root.view.form !== ""
        visible: root.view.form === "open"
        active: wanted || made
        onWantedChanged: if (wanted) made = true
        Component.onCompleted: if (wanted) made = true
        width: root.width
        sourceComponent: Column {
            width: root.width

            Column {
                // Fades in as the block opens, and out if it goes.
                visible: opacity > 0
                enabled: root.view.form === "open" && root.view.showsBrief
                width: parent.width
                topPadding: root.view.sectionTop
                spacing: root.view.sectionSpacing
                opacity: root.view.form === "open" && root.view.showsBrief ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

                SectionHeader {
                    visible: root.view.factsHeader !== ""
                    text: root.view.factsHeader
                }
                Loader {
                    width: parent.width
                    active: root.view.brief !== null
                    sourceComponent: ThreadBriefView {
                        width: parent ? parent.width : 0
                        brief: root.view.brief
                    }
                }
            }

            Column {
                // Fades in as the block opens, and out if it goes.
                visible: opacity > 0
                enabled: root.view.form === "open" && root.view.showsNotes
                width: parent.width
                topPadding: root.view.sectionTop
                spacing: root.view.sectionSpacing
                opacity: root.view.form === "open" && root.view.showsNotes ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }

                SectionHeader { text: root.view.notesHeader }
                PanelMessageFold {
                    id: notesFold
                    whole: root.view.notes
                    markdown: true
                    expanded: true
                    font: notes.font
                    textWidth: notes.width
                    linkColor: Paper.sea
                    document: notes.textDocument
                }
                TextEdit {
                    id: notes
                    width: parent.width
                    height: contentHeight
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.textSize(root.view.notesType, Theme.typeSize) * Theme.pointScale
                    onLinkActivated: link => root.view.openLink(link)

                    HoverHandler { cursorShape: notes.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
                    C.ToolTip.visible: hoveredLink !== ""
                    C.ToolTip.text: root.view.linkHelp(hoveredLink)
                    C.ToolTip.delay: Theme.toolTipDelay
                }
            }
        }
    }
}
