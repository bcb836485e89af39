import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The Heads-up home: while it is off, an introduction with the five apps as
// a faded example; while it is on, when it speaks, what it would say in each
// app now, and whether the panel hangs from the top of the screen.
Item {
    id: root
    required property HeadsUpPageView page

    RowKeys {
        id: keys
        onBack: root.page.back()
    }
    RowKeysScope {
        keys: keys
        anchors.fill: parent

        ProductIntro {
            anchors.fill: parent
            visible: !root.page.isOn
            look: root.page.look
            title: root.page.title
            button: root.page.turnOnTitle
            onAction: root.page.turnOn()
            example: Column {
                width: parent ? parent.width : 0
                spacing: root.page.look.introSpacing
                Explanation {
                    width: parent.width
                }
                FadedExample {
                    look: root.page.look
                    width: parent.width
                    VoiceGroup {
                        look: root.page.look
                        width: parent.width
                        Repeater {
                            model: root.page.exampleRows
                            delegate: HeadsUpPreviewRow {
                                required property var modelData
                                look: root.page.look
                                page: root.page
                                row: modelData
                            }
                        }
                    }
                }
            }
        }

        ProductSheet {
            anchors.fill: parent
            visible: root.page.isOn
            look: root.page.look
            title: root.page.title
            trailing: PageMoreMenu {
                look: root.page.look
                items: root.page.menuItems
                onChosen: (index) => root.page.chooseMenu(index)
            }

            // The content fades at the edge where more lies scrolled away
            // (into the pane's glass where the scene graph cannot mask).
            GlassSurface {
                id: paneGlass
                visible: false
                kind: GlassSurface.Pane
            }
            ScrollEdgeFades {
                anchors.fill: parent
                flickable: scroller
                backdrop: root.page.look.glass ? paneGlass.fill : Theme.windowPaper
                Flickable {
                    id: scroller
                    anchors.fill: parent
                    contentHeight: column.height + 2 * root.page.look.introPadding
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        visible: scroller.contentHeight > scroller.height
                    }

                    Column {
                        id: column
                        x: root.page.look.introPadding
                        y: root.page.look.introPadding
                        width: Math.min(root.page.look.introMaxWidth, scroller.width - 2 * root.page.look.introPadding)
                        spacing: root.page.look.introSpacing

                        Explanation {
                            width: parent.width
                        }
                        Column {
                            width: parent.width
                            spacing: 8
                            SectionHeading {
                                text: root.page.whenHeading
                            }
                            VoiceGroup {
                                look: root.page.look
                                width: parent.width
                                Repeater {
                                    model: root.page.choiceRows
                                    delegate: VoiceGroupRow {
                                        id: choice
                                        required property var modelData
                                        required property int index
                                        look: root.page.look
                                        Accessible.role: Accessible.RadioButton
                                        Accessible.name: modelData.title
                                        Accessible.checked: modelData.selected
                                        Accessible.onPressAction: root.page.choose(index)
                                        Row {
                                            y: Math.max(0, (root.page.look.groupRowHeight - height) / 2)
                                            // The row's body is inset at both sides already.
                                            width: choice.width - 2 * root.page.look.groupPadding
                                            spacing: root.page.rowSpacing
                                            Text {
                                                text: choice.modelData.glyph
                                                textFormat: Text.PlainText
                                                color: choice.modelData.selected ? Paper.sea : Paper.inkSoft
                                                opacity: choice.modelData.selected ? 1 : 0.6
                                                font.pointSize: 16 * Theme.pointScale
                                                anchors.verticalCenter: parent.verticalCenter
                                            }
                                            Text {
                                                id: choiceTitle
                                                width: parent.width - x - caption.width - parent.spacing
                                                text: choice.modelData.title
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                color: Paper.ink
                                                font.pointSize: root.page.look.rowTextSize * Theme.pointScale
                                                anchors.verticalCenter: parent.verticalCenter
                                            }
                                            Text {
                                                id: caption
                                                text: choice.modelData.caption
                                                textFormat: Text.PlainText
                                                color: Paper.inkSoft
                                                font.pointSize: (root.page.look.rowTextSize - 1.5) * Theme.pointScale
                                                anchors.verticalCenter: parent.verticalCenter
                                            }
                                        }
                                        // The whole row is the choice's button.
                                        HoverHandler {
                                            cursorShape: Qt.PointingHandCursor
                                        }
                                        TapHandler {
                                            onTapped: root.page.choose(choice.index)
                                        }
                                    }
                                }
                            }
                        }
                        Column {
                            width: parent.width
                            spacing: 8
                            SectionHeading {
                                text: root.page.appsHeading
                            }
                            VoiceGroup {
                                look: root.page.look
                                width: parent.width
                                Repeater {
                                    model: root.page.previewRows
                                    delegate: HeadsUpPreviewRow {
                                        required property var modelData
                                        required property int index
                                        look: root.page.look
                                        page: root.page
                                        row: modelData
                                        onPressed: root.page.pressRow(index)
                                    }
                                }
                            }
                        }
                        VoiceGroup {
                            look: root.page.look
                            width: parent.width
                            VoiceSwitch {
                                look: root.page.look
                                title: root.page.notchTitle
                                isOn: root.page.fromNotch
                                onToggled: (on) => root.page.setFromNotch(on)
                            }
                        }
                    }
                }
            }
        }
    }

    component Explanation: Column {
        spacing: 6
        Text {
            x: 4
            width: parent.width - 8
            text: root.page.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.ink
            font.pointSize: 14 * Theme.pointScale
        }
        Text {
            x: 4
            width: parent.width - 8
            text: root.page.explanationMore
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper.inkSoft
            font.pointSize: 14 * Theme.pointScale
        }
    }
    component SectionHeading: Text {
        x: 4
        textFormat: Text.PlainText
        color: Paper.inkSoft
        font.weight: Font.DemiBold
        font.pointSize: 12 * Theme.pointScale
        Accessible.role: Accessible.Heading
    }
}
