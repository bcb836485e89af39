import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The simple look's first run in the welcome window: the horizon over the
// shore strip, the page, and the footer (Back, a space, the skip button and
// the primary button). A change of page slides the new page in from the
// side it lies on, with a fade; under reduced motion it only fades.
Item {
    id: root
    required property SimpleOnboardingFlow flow

    Rectangle {
        anchors.fill: parent
        color: Theme.windowPaper
    }
    // The sun and the light follow a change of page in one slow ease.
    property real shownSunRise: root.flow.sunRise
    property real shownDaylight: root.flow.daylight
    Behavior on shownSunRise {
        NumberAnimation { duration: root.flow.reduceMotion ? 0 : root.flow.sceneDuration; easing.type: Easing.InOutQuad }
    }
    Behavior on shownDaylight {
        NumberAnimation { duration: root.flow.reduceMotion ? 0 : root.flow.sceneDuration; easing.type: Easing.InOutQuad }
    }
    HorizonScene {
        id: horizon
        width: parent.width
        height: root.flow.horizonHeight
        sunRise: root.shownSunRise
        daylight: root.shownDaylight
    }
    TourShore {
        id: shore
        y: horizon.height
        width: parent.width
        height: root.flow.shoreHeight
        count: 3
        current: root.flow.pageIndex
        daylight: root.shownDaylight
        fade: Theme.windowPaper
    }

    Item {
        id: area
        clip: true
        x: root.flow.pageSide
        y: shore.y + shore.height + root.flow.pageTop
        width: parent.width - 2 * x
        height: footer.y - y

        property Item current: null
        property string currentStep

        // A page taller than the room left (long names, large text) scrolls.
        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: area.current ? area.current.implicitHeight : 0
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            C.ScrollBar.vertical: pageBar
        }
        property var moving: null
        property bool making: false

        function fileOf(step) {
            return step === "people" ? "SimpleOnboardingPeoplePage.qml"
                 : step === "day" ? "SimpleOnboardingDayPage.qml" : "SimpleOnboardingConnectPage.qml"
        }

        function show(animated) {
            if (area.making || root.flow.step === area.currentStep)
                return
            const step = root.flow.step
            const made = Qt.createComponent(area.fileOf(step))
            if (made.status !== Component.Ready) {
                console.warn(made.errorString())
                return
            }
            area.making = true
            // Made at the area's width: a page laid out first at none would
            // animate its first heights.
            const page = made.createObject(scroller.contentItem, {flow: root.flow, width: area.width})
            area.making = false
            if (!page) {
                console.warn(made.errorString())
                return
            }
            page.width = Qt.binding(() => area.width)
            area.currentStep = step
            scroller.contentY = 0
            const leaving = area.current
            area.current = page
            if (area.moving)
                area.moving.complete()
            if (leaving && !animated)
                leaving.destroy()
            else if (leaving)
                area.slide(page, leaving)
            if (root.flow.step !== area.currentStep)
                area.show(true)
        }

        function slide(page, leaving) {
            // The page going takes no click or key as it slides out: its
            // answers and buttons belong to a step the flow has left.
            leaving.enabled = false
            const still = root.flow.reduceMotion
            const reach = still ? 0 : area.width
            area.moving = move.createObject(area, {
                entering: page,
                leaving: leaving,
                distance: root.flow.goingForward ? reach : -reach,
                duration: still ? root.flow.fadeDuration : root.flow.moveDuration,
                easing: still ? Easing.InOutQuad : Easing.OutCubic
            })
            area.moving.start()
        }

        Component.onCompleted: show(false)
        Connections {
            target: root.flow
            function onStepChanged() { area.show(true) }
        }
    }
    // In the page's side margin, clear of the rows.
    C.ScrollBar {
        id: pageBar
        x: area.x + area.width + (root.flow.pageSide - width) / 2
        y: area.y
        height: area.height
        policy: scroller.interactive ? C.ScrollBar.AlwaysOn : C.ScrollBar.AlwaysOff
    }
    Component {
        id: move
        ParallelAnimation {
            id: anim
            required property Item entering
            required property Item leaving
            required property real distance
            required property int duration
            required property int easing

            NumberAnimation { target: anim.entering; property: "x"; from: anim.distance; to: 0; duration: anim.duration; easing.type: anim.easing }
            NumberAnimation { target: anim.entering; property: "opacity"; from: 0; to: 1; duration: anim.duration; easing.type: anim.easing }
            NumberAnimation { target: anim.leaving; property: "x"; from: 0; to: -anim.distance; duration: anim.duration; easing.type: anim.easing }
            NumberAnimation { target: anim.leaving; property: "opacity"; from: 1; to: 0; duration: anim.duration; easing.type: anim.easing }
            onFinished: {
                if (anim.leaving)
                    anim.leaving.destroy()
                if (area.moving === anim)
                    area.moving = null
                anim.destroy()
            }
        }
    }

    Item {
        id: footer
        width: parent.width
        height: buttons.implicitHeight + 2 * root.flow.footerEdge
        y: parent.height - height

        QuietButton {
            anchors.left: parent.left
            anchors.leftMargin: root.flow.footerSide
            anchors.verticalCenter: parent.verticalCenter
            visible: root.flow.back.shown
            text: root.flow.back.title
            help: root.flow.back.help
            onClicked: root.flow.pressBack()
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: root.flow.footerSide
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.flow.footerSpacing
            QuietButton {
                visible: root.flow.skip.shown
                text: root.flow.skip.title
                help: root.flow.skip.help
                onClicked: root.flow.pressSkip()
            }
            PrimaryButton {
                visible: root.flow.primary.shown
                enabled: !root.flow.primary.disabled
                text: root.flow.primary.title
                help: root.flow.primary.help
                shortcut: "↩"
                tint: Paper.sea
                onClicked: root.flow.pressPrimary()
            }
        }
    }

    // What the app tells meanwhile (a link the desktop could not open).
    WelcomeToast {
        id: notice
        flow: root.flow
    }
    WelcomeToastPlace {
        notice: notice
        anchors.horizontalCenter: parent.horizontalCenter
        y: footer.y - height - notice.gap
        maxWidth: parent.width - 2 * notice.side
    }

    // ---- Dialogs over the page
    AgentHooksPrompt {
        id: hooksPrompt
        source: root.flow.confirmingAgent
        filePath: root.flow.confirmingFile
        onAdd: (source) => root.flow.addAgentHooks(source)
    }
    Connections {
        target: hooksPrompt
        function onChanged() {
            if (hooksPrompt.source === "")
                root.flow.confirmingAgent = ""
        }
    }
    // Made from their files only while a question, a note or a guide is
    // open, so that the page's first frame loads none of them.
    Loader {
        id: hooksPlace
        anchors.fill: parent
        active: root.flow.confirmingAgent !== ""
        Component.onCompleted: setSource("../../ui/qml/AgentHooksDialog.qml", { parent: hooksPlace, prompt: hooksPrompt })
    }
    Loader {
        id: notePlace
        anchors.fill: parent
        active: root.flow.setupTitle !== ""
        Component.onCompleted: setSource("SetupNoteDialog.qml", { parent: notePlace, note: root.flow, flow: root.flow })
    }
    // The setup guide of a sheet that asks for a paste.
    Loader {
        id: guidePlace
        anchors.fill: parent
        readonly property SetupGuideModel guide: root.flow.setupGuide
        function follow() {
            if (!guide)
                source = ""
            else if (!item)
                setSource("SetupGuideSheet.qml", { parent: guidePlace, guide: guide })
        }
        onGuideChanged: follow()
        Component.onCompleted: follow()
        Binding {
            target: guidePlace.item
            when: guidePlace.item !== null && guidePlace.guide !== null
            property: "guide"
            value: guidePlace.guide
        }
    }
}
