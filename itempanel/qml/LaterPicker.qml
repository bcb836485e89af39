import QtQuick
import QtQuick.Layouts
import Brenvix

// The Later picker: a small floating list of a card's later choices on the
// message surface, with a rule border and a soft shadow. It takes the focus
// when shown; its keys, pointer and clicks go to its model, which picks a
// choice or asks to close. Its size is its own: as wide as its widest row,
// at least the model's minimum, as tall as its rows.
//   LaterPicker { picker: laterPickerModel }
Item {
    id: root

    property LaterPickerModel picker: null

    readonly property int count: picker ? picker.rows.length : 0
    // The widest row's natural width.
    readonly property real widest: {
        let w = 0
        for (let i = 0; i < rowsRepeater.count; ++i) {
            const row = rowsRepeater.itemAt(i)
            if (row)
                w = Math.max(w, row.naturalWidth)
        }
        return w
    }

    implicitWidth: picker ? picker.pickerWidth(widest) : 0
    implicitHeight: picker ? picker.pickerHeight(count) : 0
    width: implicitWidth
    height: implicitHeight

    focus: true
    Accessible.role: Accessible.Grouping
    Accessible.name: picker ? picker.accessibleName : ""

    Keys.onPressed: (event) => { event.accepted = root.picker ? root.picker.pressKey(event.key) : false }

    function takeFocus() {
        if (!visible)
            return
        if (picker)
            picker.shown()
        forceActiveFocus()
    }
    Component.onCompleted: takeFocus()
    onVisibleChanged: takeFocus()

    CardSurface {
        anchors.fill: parent
        anchors.margins: -margin
        fill: Paper.messageOpaqueSurface
        radii: [root.picker ? root.picker.radius : 0]
        border: Paper.rule
        borderWidth: root.picker ? root.picker.ruleWidth : 0
        shadow: Qt.rgba(0, 0, 0, root.picker ? root.picker.shadowOpacity : 0)
        shadowRadius: root.picker ? root.picker.shadowRadius : 0
        shadowY: root.picker ? root.picker.shadowY : 0
    }

    Column {
        x: root.picker ? root.picker.margin : 0
        y: x
        width: root.width - 2 * x

        Repeater {
            id: rowsRepeater
            model: root.picker ? root.picker.rows : []

            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                readonly property bool hasTime: modelData.timeText !== ""
                readonly property real naturalWidth:
                    root.picker.rowWidth(title.implicitWidth, time.implicitWidth, hasTime)

                width: parent ? parent.width : 0

                Item {
                    id: row
                    width: entry.width
                    height: root.picker.rowHeight

                    Accessible.role: Accessible.Button
                    Accessible.name: entry.modelData.label
                    Accessible.onPressAction: root.picker.click(entry.index)

                    Rectangle {
                        anchors.fill: parent
                        radius: root.picker.highlightRadius
                        color: Paper.seaWash
                        visible: root.picker.highlighted === entry.index
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: root.picker.rowInset
                        anchors.rightMargin: root.picker.rowInset
                        spacing: root.picker.spacing

                        Text {
                            text: Kit.glyph(entry.modelData.symbol)
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            color: Paper.sea
                            font.pointSize: Theme.textSize(root.picker.symbolType, Theme.typeSize) * Theme.pointScale
                            font.weight: Font.Medium
                            Layout.preferredWidth: root.picker.symbolBox
                            Layout.minimumWidth: root.picker.symbolBox
                            Layout.alignment: Qt.AlignVCenter
                        }
                        Text {
                            id: title
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Paper.ink
                            font.pointSize: Theme.textSize(root.picker.titleType, Theme.typeSize) * Theme.pointScale
                            Layout.preferredWidth: implicitWidth
                            Layout.minimumWidth: 0
                            Layout.alignment: Qt.AlignVCenter
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.minimumWidth: root.picker.gap
                            Layout.preferredWidth: root.picker.gap
                        }
                        Text {
                            id: time
                            visible: entry.hasTime
                            text: entry.modelData.timeText
                            textFormat: Text.PlainText
                            color: Paper.inkFaint
                            font.pointSize: Theme.textSize(root.picker.timeType, Theme.typeSize) * Theme.pointScale
                            Layout.minimumWidth: implicitWidth
                            Layout.preferredWidth: implicitWidth
                            Layout.alignment: Qt.AlignVCenter
                        }
                    }
                    HoverHandler {
                        id: hover
                        cursorShape: Qt.PointingHandCursor
                        onHoveredChanged: hovered ? root.picker.hoverEnter(entry.index)
                                                  : root.picker.hoverLeave(entry.index)
                    }
                    TapHandler {
                        onTapped: root.picker.click(entry.index)
                    }
                    PlainToolTip {
                        visible: hover.hovered && text !== ""
                        text: entry.modelData.tooltip
                    }
                }
                Rectangle {
                    visible: entry.index < root.count - 1
                    x: root.picker.dividerLeading
                    width: entry.width - root.picker.dividerLeading - root.picker.dividerTrailing
                    height: root.picker.dividerHeight
                    color: Paper.rule
                    opacity: root.picker.dividerOpacities[entry.index] ?? 1
                }
            }
        }
    }
}
