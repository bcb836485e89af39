import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Qt5Compat.GraphicalEffects
import Brenvix

// The "Done for today?" sheet: what closing would do now, and the two
// answers. It takes the keyboard: Return closes the day, Escape puts the
// sheet away. It is frosted glass over what lies behind it (`backdrops`,
// the window's layers under the sheet, bottom first): those blurred under
// the sheet's ink. Where the scene graph has no shaders (the software
// renderer), or nothing is given to frost, it is the ink's flat fill.
FocusScope {
    id: root

    property DoneForTodayView view
    property var backdrops: []
    readonly property var size: view.layout
    readonly property bool frosted: backdrops.length > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    width: size.width
    implicitHeight: column.implicitHeight + size.padTop + size.padBottom
    focus: true
    Accessible.role: Accessible.Grouping
    Accessible.name: view.accessibleName

    // The window's own shortcuts for these keys wait while the sheet is up.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                                                       || event.key === Qt.Key_Return
                                                       || event.key === Qt.Key_Enter
    Keys.onReturnPressed: root.view.done()
    Keys.onEnterPressed: root.view.done()
    Keys.onEscapePressed: root.view.notYet()

    // The shadow, and the flat fill where the sheet is not frosted.
    CardSurface {
        anchors.fill: parent
        anchors.margins: -margin
        fill: root.frosted ? "transparent" : root.view.sheetFill
        radii: [root.size.radius]
        shadow: root.view.sheetShadow
        shadowRadius: root.size.shadowRadius
        shadowY: root.size.shadowY
    }

    // The frosted glass: the layers behind the sheet, from a little beyond
    // its edge, blurred and cut to its shape, under the sheet's ink.
    Loader {
        objectName: "doneForTodayGlass"
        anchors.fill: parent
        active: root.frosted
        sourceComponent: Item {
            id: glass
            layer.enabled: true
            layer.effect: OpacityMask {
                maskSource: Rectangle { width: glass.width; height: glass.height; radius: root.size.radius }
            }
            Item {
                id: behind
                x: -root.size.blurReach
                y: -root.size.blurReach
                width: glass.width + 2 * root.size.blurReach
                height: glass.height + 2 * root.size.blurReach
                visible: false
                Repeater {
                    model: root.backdrops
                    ShaderEffectSource {
                        required property Item modelData
                        anchors.fill: parent
                        sourceItem: modelData
                        // Where the sheet lies over the layer, followed as
                        // the sheet slides.
                        sourceRect: {
                            void root.x; void root.y; void root.parent
                            if (!modelData)
                                return Qt.rect(0, 0, 0, 0)
                            const at = behind.mapToItem(modelData, 0, 0)
                            return Qt.rect(at.x, at.y, behind.width, behind.height)
                        }
                    }
                }
            }
            FastBlur {
                x: behind.x
                y: behind.y
                width: behind.width
                height: behind.height
                source: behind
                radius: root.size.blurRadius
            }
            Rectangle {
                anchors.fill: parent
                color: root.view.sheetGlassTint
            }
        }
    }

    // The inner edge, over the glass; painted, so that the software
    // renderer draws the half-point edge on every side.
    CardSurface {
        anchors.fill: parent
        radii: [root.size.radius]
        border: root.view.sheetBorder
        borderWidth: root.size.borderWidth
    }

    Column {
        id: column
        x: root.size.padSide
        y: root.size.padTop
        width: root.width - 2 * root.size.padSide
        spacing: 0

        Text {
            width: parent.width
            text: root.view.title
            textFormat: Text.PlainText
            color: root.view.sheetPaper
            font.pointSize: root.size.titleSize * Theme.pointScale
            font.bold: true
        }
        Item { width: 1; height: root.size.headlineAbove }
        Text {
            width: parent.width
            text: root.view.headline
            textFormat: Text.PlainText
            color: root.view.sheetPaper
            opacity: root.size.headlineOpacity
            font.pointSize: root.size.headlineSize * Theme.pointScale
        }

        Repeater {
            model: root.view.sections
            delegate: Column {
                id: section
                required property var modelData
                width: column.width
                Item { width: 1; height: root.size.sectionAbove }
                Text {
                    text: section.modelData.title
                    textFormat: Text.PlainText
                    color: root.view.sheetPaper
                    opacity: root.size.sectionOpacity
                    font.pointSize: root.size.sectionSize * Theme.pointScale
                    font.bold: true
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: root.size.sectionBelow }
                Repeater {
                    model: section.modelData.rows
                    delegate: Item {
                        id: row
                        required property var modelData
                        width: column.width
                        height: Math.max(logo.height, label.implicitHeight) + 2 * root.size.rowPad
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.spoken
                        DayCloseLogo {
                            id: logo
                            anchors.verticalCenter: parent.verticalCenter
                            asset: row.modelData.asset
                            ink: row.modelData.ink
                            size: root.size
                            inkColor: root.view.logoInk
                            markColor: root.view.markColor(Paper.highContrast)
                        }
                        Text {
                            id: label
                            anchors.left: logo.right
                            anchors.leftMargin: root.size.rowGap
                            anchors.right: detail.left
                            anchors.rightMargin: root.size.rowFlex
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: root.view.sheetPaper
                            opacity: row.modelData.opacity
                            font.pointSize: root.size.rowSize * Theme.pointScale
                        }
                        Text {
                            id: detail
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.detail
                            textFormat: Text.PlainText
                            color: root.view.sheetPaper
                            opacity: root.size.detailOpacity
                            font.pointSize: root.size.detailSize * Theme.pointScale
                        }
                    }
                }
                Text {
                    visible: section.modelData.more !== ""
                    leftPadding: root.size.moreIndent
                    topPadding: root.size.morePad
                    bottomPadding: root.size.morePad
                    text: section.modelData.more
                    textFormat: Text.PlainText
                    color: root.view.sheetPaper
                    opacity: root.size.moreOpacity
                    font.pointSize: root.size.sectionSize * Theme.pointScale
                }
            }
        }

        Item { width: 1; height: root.size.summaryAbove }
        Text {
            width: parent.width
            text: root.view.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.view.sheetPaper
            opacity: root.size.summaryOpacity
            font.pointSize: root.size.sectionSize * Theme.pointScale
        }
        Item { width: 1; height: root.size.summaryBelow }

        Row {
            spacing: root.size.buttonGap
            T.AbstractButton {
                objectName: "doneForTodayButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: contentItem.implicitWidth + 2 * root.size.donePad
                implicitHeight: root.size.doneHeight
                hoverEnabled: true
                Accessible.name: root.view.doneText
                Accessible.description: root.view.doneHelp
                C.ToolTip.visible: hovered
                C.ToolTip.text: root.view.doneHelp
                C.ToolTip.delay: root.size.helpDelay
                background: Rectangle {
                    radius: height / 2
                    color: root.view.sheetPaper
                }
                contentItem: Text {
                    text: root.view.doneText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: root.view.sheetInk
                    font.pointSize: root.size.rowSize * Theme.pointScale
                    font.bold: true
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: root.view.done()
            }
            T.AbstractButton {
                objectName: "notYetButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: contentItem.implicitWidth
                implicitHeight: contentItem.implicitHeight
                hoverEnabled: true
                Accessible.name: root.view.notYetText
                Accessible.description: root.view.notYetHelp
                C.ToolTip.visible: hovered
                C.ToolTip.text: root.view.notYetHelp
                C.ToolTip.delay: root.size.helpDelay
                contentItem: Text {
                    text: root.view.notYetText
                    textFormat: Text.PlainText
                    color: root.view.sheetPaper
                    opacity: root.size.notYetOpacity
                    font.pointSize: root.size.headlineSize * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: root.view.notYet()
            }
        }
    }
}
