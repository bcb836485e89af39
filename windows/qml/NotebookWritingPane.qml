import QtQuick
import Brenvix

// The pane of a meeting being written up: the notes as far as they are
// written, over placeholder lines that pulse for what is still to come
// (steady under reduce motion). The page's progress line shows the share
// done.
Item {
    id: root
    required property NotebookWritingView pane
    property bool oneList: false
    property real topInset: 0
    // How wide the page's bar is, for the chat corner laid over the pane.
    readonly property real barWidth: page.barWidth

    NotebookPage {
        id: page
        anchors.fill: parent
        frame: root.pane.frame
        oneList: root.oneList
        topInset: root.topInset

        Column {
            id: content
            width: parent.width
            spacing: 26

            TextEdit {
                visible: root.pane.notes.length > 0
                width: parent.width
                text: root.pane.notes
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Paper.ink
                font: Theme.glassFont(Theme.Message, -1, -1, Theme.typeSize)
                Component.onCompleted: NotebookLook.spaceLines(textDocument)
            }

            Column {
                id: placeholder
                width: parent.width
                spacing: 26
                opacity: root.pane.restingOpacity
                Accessible.role: Accessible.StaticText
                Accessible.name: root.pane.placeholderLabel

                SequentialAnimation on opacity {
                    running: !Appearance.reduceMotion
                    loops: Animation.Infinite
                    NumberAnimation {
                        from: root.pane.restingOpacity
                        to: root.pane.glowOpacity
                        duration: root.pane.glowDuration
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        from: root.pane.glowOpacity
                        to: root.pane.restingOpacity
                        duration: root.pane.glowDuration
                        easing.type: Easing.InOutQuad
                    }
                }

                Repeater {
                    model: root.pane.paragraphs
                    delegate: Column {
                        required property var modelData
                        width: placeholder.width
                        spacing: 14
                        Rectangle {
                            width: 90
                            height: 10
                            radius: 5
                            color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.16)
                        }
                        Repeater {
                            model: modelData
                            delegate: Item {
                                required property real modelData
                                width: placeholder.width
                                height: 8
                                Rectangle {
                                    width: modelData * parent.width
                                    height: 8
                                    radius: 4
                                    color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.09)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
