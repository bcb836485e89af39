import QtQuick
import Brenvix

// The quiet line of the follow-ups let go without the user: the summary
// opens the menu that waits on each again; the cross hides the note.
Item {
    id: root
    property LetGoLineModel line: null

    readonly property bool shown: line !== null && line.shown
    implicitWidth: row.implicitWidth
    implicitHeight: shown ? row.implicitHeight : 0
    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown
    // Fades as it comes and goes, not as it is first drawn.
    property bool settled: false
    Component.onCompleted: settled = true
    Behavior on opacity { enabled: root.settled; PanelAnimation {} }
    // The words as they last showed: the line fades out with them rather
    // than with a count of none.
    property string summary
    Binding {
        target: root
        property: "summary"
        value: root.line ? root.line.summary : ""
        when: root.shown
        restoreMode: Binding.RestoreNone
    }
    Accessible.role: Accessible.Grouping

    // Opens the menu of the follow-ups let go.
    function openMenu() { review.openMenu() }

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: root.line ? root.line.spacing : 0

        QuietLineButton {
            id: review
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.line ? root.line.symbol : ""
            summary: root.summary
            help: root.line ? root.line.help : ""
            menuWidth: root.line ? root.line.menuWidth : 320
            choices: root.line === null ? [] : [{ header: root.line.menuHeader }].concat(
                root.line.entries.map(e => ({ title: e.title, help: e.help, run: () => root.line.waitAgain(e.id) })))
        }

        IconButton {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.line ? root.line.dismissSymbol : ""
            help: root.line ? root.line.dismissHelp : ""
            scale: root.line ? root.line.dismissScale : 1
            onClicked: root.line.dismiss()
        }
    }
}
