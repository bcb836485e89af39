import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The accounts page: the service account row with its controls, the
// account's details while signed in and the sync line under them; then the
// groups of the other sources, the sending promise and legal line at the
// foot of "Other apps", and "Your data"; over it, the page's sheets and
// confirmations. What it shows and decides comes from `page`.
Item {
    id: root
    required property SettingsView view
    property AccountSettingsPage page: null
    property BrenvixAccountDetails accountDetails: null

    // Each showing of the page tells it once, so that it starts afresh: the
    // tab chosen, or its window opened again. Going from the screen tells it
    // too, so that a setup asked for meanwhile waits for the next showing.
    readonly property bool onScreen: view.shown
    property bool told: false
    function tell() {
        if (page !== null && onScreen && !told) {
            told = true
            page.appeared()
        }
    }
    function untell() {
        if (page !== null && told) {
            told = false
            page.disappeared()
        }
    }
    Component.onCompleted: tell()
    Component.onDestruction: untell()
    onPageChanged: tell()
    onOnScreenChanged: onScreen ? tell() : untell()

    Flickable {
        id: flick
        // How far down the page is in view, and a little more: the groups
        // below it make their rows once they come near.
        readonly property real shownUntil: contentY + height + (root.page ? root.page.madeAhead : 0)
        anchors.fill: parent
        anchors.margins: root.view.margin
        contentHeight: pageLoader.implicitHeight
        clip: true

        Loader {
            id: pageLoader
            width: parent.width
            active: root.page !== null
            sourceComponent: pageGroup
        }
    }

    // A part of the page below the groups, made like their rows: once it
    // stands within `shownUntil`, then kept. Before, it holds a point of
    // height, so that the column places it.
    component MadeWhenNear: Item {
        property alias sourceComponent: part.sourceComponent
        property real shownUntil: Infinity
        function reach() {
            if (!part.active && y > 0 && y <= shownUntil)
                part.active = true
        }
        implicitHeight: part.item ? part.item.implicitHeight : 1
        onShownUntilChanged: reach()
        onYChanged: reach()
        Loader {
            id: part
            width: parent.width
            active: false
        }
    }

    Component {
        id: pageGroup
        Column {
            id: group
            spacing: root.page.rowSpacing

            AccountRow {
                id: serviceRow
                width: group.width
                symbol: root.page.serviceSymbol
                tint: Paper.sea
                title: root.page.serviceTitle
                kind: root.page.serviceKind
                detail: root.page.serviceDetail
                fullDetail: root.page.serviceFullDetail

                // The row's buttons take the default look of every row's.
                KitButton {
                    visible: (root.page.controls === 1 || root.page.controls === 3)
                    kitStyle: KitLook.Soft
                    tint: Theme.inkSecondary
                    text: root.page.controlTitle
                    help: root.page.controlHelp
                    onClicked: root.page.controls === 1 ? root.page.signOut() : root.page.signIn()
                }
                Text {
                    visible: root.page.controls === 2
                    width: Math.min(implicitWidth, 220)
                    text: root.page.controlCaption
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.secondary
                    font.pixelSize: Theme.captionSize
                }
                KitButton {
                    id: menuButton
                    visible: root.page.controls === 4
                    kitStyle: KitLook.Soft
                    tint: Theme.inkSecondary
                    text: root.page.controlTitle + " ▾"
                    help: root.page.controlHelp
                    onClicked: {
                        signInMenu.active = true
                        signInMenu.item.popup(menuButton, 0, menuButton.height)
                    }

                    // Made when first opened.
                    Loader {
                        id: signInMenu
                        active: false
                        sourceComponent: C.Menu {
                            C.MenuItem {
                                enabled: false
                                contentItem: Text {
                                    text: root.page.menuHeading
                                    textFormat: Text.PlainText
                                    color: Theme.secondary
                                    font.pixelSize: Theme.captionSize
                                }
                            }
                            Repeater {
                                model: root.page.menuAddresses
                                delegate: C.MenuItem {
                                    required property string modelData
                                    contentItem: Text {
                                        text: modelData
                                        textFormat: Text.PlainText
                                        color: Theme.primary
                                        font.pixelSize: Theme.bodySize
                                    }
                                    onTriggered: root.page.signInWith(modelData)
                                }
                            }
                            C.MenuItem {
                                contentItem: Text {
                                    text: root.page.anotherAccount
                                    textFormat: Text.PlainText
                                    color: Theme.primary
                                    font.pixelSize: Theme.bodySize
                                }
                                onTriggered: root.page.signIn()
                            }
                        }
                    }
                }
            }

            Loader {
                active: root.accountDetails !== null && root.page.signedIn
                visible: active
                width: group.width
                sourceComponent: AccountSection { details: root.accountDetails }
            }

            SyncProblemLine {
                width: group.width
                visible: root.page.syncProblem.shown
                line: root.page.syncProblem
            }

            AccountGroup {
                width: group.width
                page: root.page
                shownUntil: flick.shownUntil
                title: root.page.groupTitles[0]
                rows: root.page.googleRows
            }
            Loader {
                active: root.page.addLineShown
                visible: active
                width: group.width
                sourceComponent: Item {
                    id: addLine
                    // The problem's first line and the button's title sit on
                    // one baseline; a longer problem runs on below.
                    readonly property real buttonBaseline: addButton.titleBaseline
                    implicitHeight: Math.max(addProblem.y + addProblem.implicitHeight,
                                             addButton.y + addButton.implicitHeight)
                    Text {
                        id: addProblem
                        width: parent.width - addButton.width - 12
                        y: Math.max(0, addLine.buttonBaseline - baselineOffset)
                        text: root.page.addLineProblem
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.coral
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    AccountControl {
                        id: addButton
                        anchors.right: parent.right
                        y: addProblem.text !== "" ? Math.max(0, addProblem.baselineOffset - addLine.buttonBaseline) : 0
                        control: root.page.addAccount
                        page: root.page
                        menuMaker: addMenu
                    }
                    Component {
                        id: addMenu
                        AccountMenu { page: root.page }
                    }
                }
            }
            AccountGroup {
                width: group.width
                page: root.page
                shownUntil: flick.shownUntil
                rows: root.page.driveRows
            }
            AccountGroup {
                width: group.width
                page: root.page
                shownUntil: flick.shownUntil
                title: root.page.groupTitles[1]
                rows: root.page.messageRows
            }
            AccountGroup {
                width: group.width
                page: root.page
                shownUntil: flick.shownUntil
                title: root.page.groupTitles[2]
                rows: root.page.taskRows
            }
            AccountGroup {
                width: group.width
                page: root.page
                shownUntil: flick.shownUntil
                title: root.page.groupTitles[3]
                rows: root.page.otherAppRows
            }
            // The foot of "Other apps": what leaves the user's accounts, and
            // the legal line.
            MadeWhenNear {
                width: group.width
                shownUntil: flick.shownUntil
                sourceComponent: Column {
                    spacing: 6
                    Text {
                        width: parent.width
                        text: root.page.sendingPromise
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.secondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    // One footnote line: its words and its links in one size,
                    // the words centred on the links' line; it wraps where the
                    // window is narrow.
                    Flow {
                        width: parent.width
                        spacing: 4
                        Text {
                            height: termsLink.height
                            verticalAlignment: Text.AlignVCenter
                            text: root.page.legalWords[0]
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        LinkButton {
                            id: termsLink
                            titleSize: Theme.captionSize
                            text: root.page.legalWords[1]
                            help: root.page.termsHelp
                            onClicked: root.page.openTerms()
                        }
                        Text {
                            height: termsLink.height
                            verticalAlignment: Text.AlignVCenter
                            text: root.page.legalWords[2]
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        LinkButton {
                            titleSize: Theme.captionSize
                            text: root.page.legalWords[3]
                            help: root.page.privacyHelp
                            onClicked: root.page.openPrivacy()
                        }
                        Text {
                            height: termsLink.height
                            verticalAlignment: Text.AlignVCenter
                            text: root.page.legalWords[4]
                            textFormat: Text.PlainText
                            color: Theme.secondary
                            font.pointSize: Theme.captionSize * Theme.pointScale
                        }
                        LinkButton {
                            titleSize: Theme.captionSize
                            text: root.page.agreementTitle
                            help: root.page.agreementHelp
                            onClicked: root.page.openAgreement()
                        }
                    }
                }
            }

            // Your phone: after the other apps, before your data.
            MadeWhenNear {
                width: group.width
                shownUntil: flick.shownUntil
                sourceComponent: YourPhone { view: root.view }
            }

            MadeWhenNear {
                width: group.width
                shownUntil: flick.shownUntil
                sourceComponent: YourData { page: root.page }
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: root.page !== null
        sourceComponent: AccountSheets { page: root.page }
    }
}
