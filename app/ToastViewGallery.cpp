// The gallery's pictures of the toast: in the footer bar (a done toast with
// Undo and its key, one that needs the user, and a long one cut to a line),
// and floating over a list with an offer and Undo.

#include "app/KitGallery.h"

namespace toastviewgallery {

const GalleryCases toastViewCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("ToastView"), QStringLiteral("bar"), {}, {}, QSize(460, 130),
                     galleryQml(R"(Rectangle {
    width: 428; height: 98
    color: Theme.windowPaper
    Column {
        x: 12; y: 8
        spacing: 10
        ToastView {
            inBar: true
            maxWidth: 404
            text: "Not for me: 3 things"
            undoable: true
        }
        ToastView {
            inBar: true
            maxWidth: 404
            needsAttention: true
            text: "Couldn't add the hold: the calendar didn't answer"
        }
        ToastView {
            inBar: true
            maxWidth: 404
            text: "Moved “Design review with the <b>whole</b> platform team and the partners” to Tomorrow, 3:00 PM – 4:00 PM"
            undoable: true
        }
    }
})")});
    cases.push_back({QStringLiteral("ToastView"), QStringLiteral("floating-offer-and-undo"), {}, {}, QSize(460, 190),
                     galleryQml(R"(Rectangle {
    width: 428; height: 158
    color: Theme.windowPaper
    Column {
        x: 12; y: 10
        spacing: 10
        Repeater {
            model: 2
            delegate: Rectangle {
                width: 404; height: 40; radius: 10
                color: Theme.cardFill
                border.color: Theme.hairline
            }
        }
    }
    ToastView {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 52
        maxWidth: 404
        text: "Stopped waiting on “Invoice 2291” and its 2 replies from the <i>billing</i> team"
        undoable: true
        offerTitle: "Stop 4 like it"
        offerHelp: "Stop waiting on others that start the same way, and future ones"
    }
})")});
    return cases;
}};

} // namespace toastviewgallery
