import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The page of the Voice typing home: the introduction while voice typing is
// off, the sheet of its status and settings while it is on. Escape goes
// back to Today.
Item {
    id: root
    required property VoicePageView page
    focus: true
    Keys.onEscapePressed: root.page.back()

    Loader {
        anchors.fill: parent
        active: !root.page.on
        sourceComponent: ProductIntro {
            look: root.page.look
            title: root.page.title
            button: root.page.turnOnText
            onAction: root.page.turnOn()
            example: Column {
                width: parent ? parent.width : 0
                spacing: 16
                ExplainerLine {
                    look: root.page.look
                    width: parent.width
                    text: root.page.explainer
                }
                VoiceDemo {
                    width: parent.width
                    demo: root.page.demo
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.page.on
        sourceComponent: ProductSheet {
            id: sheet
            look: root.page.look
            title: root.page.title
            statusText: root.page.statusText
            statusOn: root.page.statusOn
            hasStatus: true
            trailing: PageMoreMenu {
                look: root.page.look
                items: root.page.menuItems
                onChosen: index => root.page.chooseMenu(index)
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
                    contentHeight: column.height + 56
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    C.ScrollBar.vertical: C.ScrollBar {}

                    Column {
                        id: column
                        x: 28
                        y: 28
                        width: Math.min(640, scroller.width - 56)
                        spacing: 26

                        VoiceSetup {
                            visible: root.page.showsSetup
                            look: root.page.look
                            setup: root.page.setup
                            width: parent.width
                        }
                        VoiceReadiness {
                            look: root.page.look
                            setup: root.page.setup
                            width: parent.width
                        }
                        Column {
                            width: parent.width
                            spacing: 8
                            VoiceHeading { text: root.page.tryItHeading }
                            Rectangle {
                                width: parent.width
                                height: 100 + 12
                                radius: 12
                                color: "transparent"
                                border.width: 1.5
                                border.color: Qt.rgba(Paper.inkSoft.r, Paper.inkSoft.g, Paper.inkSoft.b, 0.25)
                                C.TextArea {
                                    id: tryField
                                    x: 6
                                    y: 6
                                    width: parent.width - 12
                                    height: 100
                                    leftPadding: 6
                                    rightPadding: 6
                                    topPadding: 8
                                    bottomPadding: 8
                                    background: null
                                    wrapMode: TextEdit.Wrap
                                    textFormat: TextEdit.PlainText
                                    color: Paper.ink
                                    font.pointSize: 14.5 * Theme.pointScale
                                    text: root.page.tryIt
                                    onTextChanged: root.page.tryIt = text
                                    Accessible.name: root.page.tryItHeading
                                }
                                Text {
                                    visible: root.page.showsHint
                                    x: 6 + 11
                                    y: 6 + 8
                                    width: parent.width - 12 - 22
                                    text: root.page.hint
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: Paper.inkSoft
                                    font.pointSize: 14.5 * Theme.pointScale
                                }
                            }
                        }
                        VoiceHoldKey {
                            look: root.page.look
                            setup: root.page.setup
                            width: parent.width
                        }
                        VoiceWords {
                            look: root.page.look
                            words: root.page.words
                            width: parent.width
                        }
                        VoiceMicrophone {
                            look: root.page.look
                            setup: root.page.setup
                            width: parent.width
                        }
                        VoiceRecent {
                            recent: root.page.recent
                            width: parent.width
                        }
                    }
                }
            }
        }
    }

    C.Dialog {
        anchors.centerIn: parent
        modal: true
        title: root.page.clearTitle
        visible: root.page.askingClear
        onClosed: root.page.askingClear = false
        footer: C.DialogButtonBox {
            C.Button {
                text: root.page.clearButton
                C.DialogButtonBox.buttonRole: C.DialogButtonBox.DestructiveRole
                onClicked: root.page.clearRecent()
            }
            C.Button {
                text: root.page.cancelButton
                C.DialogButtonBox.buttonRole: C.DialogButtonBox.RejectRole
            }
        }
    }
}
