import QtQuick
import Brenvix

// The quiet line of the cards set aside for later: the summary opens the
// menu that brings any of them back, focused.
Item {
    id: root
    property SnoozedLineModel line: null

    readonly property bool shown: line !== null && line.shown
    implicitWidth: button.implicitWidth
    implicitHeight: shown ? button.implicitHeight : 0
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

    // Opens the menu of the cards set aside.
    function openMenu() { button.openMenu() }

    QuietLineButton {
        id: button
        anchors.horizontalCenter: parent.horizontalCenter
        symbol: root.line ? root.line.symbol : ""
        summary: root.summary
        help: root.line ? root.line.help : ""
        menuWidth: root.line ? root.line.menuWidth : 320
        choices: root.line === null ? [] : [{ header: root.line.menuHeader }].concat(
            root.line.entries.map(e => ({
                title: e.title, detail: e.detail, help: e.help, run: () => root.line.bringBack(e.id)
            })))
    }
}
