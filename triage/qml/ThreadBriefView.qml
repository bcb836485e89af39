import QtQuick
import Brenvix

// The brief of a mail thread: its key facts, each after a small dot, and the
// files of the thread as rows that open them. On the card it stands in a
// light well under headings of its own; in its plain form the surrounding
// view gives the heading. Facts come from the AI model and names from mail:
// both are plain text.
Item {
    id: root

    required property ThreadBriefViewModel brief
    // Whether it draws: while its brief is shown; a caller that fades it
    // out holds it, with the brief's last facts, until the fade ends.
    property bool showing: brief.shown

    implicitWidth: column.implicitWidth + 2 * brief.wellSide
    implicitHeight: showing ? column.implicitHeight + 2 * brief.wellTop : 0
    visible: showing

    Rectangle {
        anchors.fill: parent
        visible: !root.brief.plain
        radius: root.brief.wellRadius
        color: Theme.hoverWash
    }

    Column {
        id: column
        x: root.brief.wellSide
        y: root.brief.wellTop
        width: root.width - 2 * root.brief.wellSide
        spacing: root.brief.spacing

        Column {
            visible: root.brief.facts.length > 0
            width: parent.width
            spacing: root.brief.partSpacing
            SectionLabel {
                visible: root.brief.factsHeading !== ""
                width: parent.width
                title: root.brief.factsHeading
            }
            Column {
                width: parent.width
                spacing: root.brief.factSpacing
                Repeater {
                    model: root.brief.facts
                    delegate: Item {
                        id: factRow
                        required property string modelData
                        width: parent.width
                        implicitHeight: fact.implicitHeight
                        Rectangle {
                            // Its bottom sits a little above the first line's baseline.
                            y: fact.y + fact.baselineOffset - root.brief.dotRise - height
                            width: root.brief.dotSize
                            height: width
                            radius: width / 2
                            color: Paper.sea
                            opacity: root.brief.dotOpacity
                            Accessible.ignored: true
                        }
                        TextEdit {
                            id: fact
                            x: root.brief.dotSize + root.brief.dotGap
                            width: Math.max(0, factRow.width - x)
                            text: factRow.modelData
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            color: root.brief.factInkSoft ? Paper.inkSoft : Paper.ink
                            selectionColor: Paper.sea
                            font.family: "serif"
                            font.pointSize: root.brief.factSize * Theme.pointScale
                            Component.onCompleted: root.brief.spaceFactLines(textDocument)
                        }
                    }
                }
            }
        }

        Column {
            visible: root.brief.files.length > 0
            width: parent.width
            spacing: root.brief.partSpacing
            SectionLabel {
                visible: root.brief.filesHeading !== ""
                width: parent.width
                title: root.brief.filesHeading
            }
            Column {
                width: parent.width
                spacing: root.brief.fileSpacing
                Repeater {
                    model: root.brief.files
                    delegate: FileRow {
                        required property var modelData
                        width: parent.width
                        brief: root.brief
                        file: modelData
                    }
                }
            }
        }
    }
}
