// The gallery's pictures of the simple look's toast line (a reply counting
// down with Undo, and a toast with its offer) and of the empty item pane's
// beach in its three states (all clear with two items closed today, the
// first inbox read running, nothing connected yet).

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "sending/SendLoop.h"
#include "state/Preferences.h"
#include "windows/AllClear.h"
#include "windows/SimpleToast.h"
#include <vector>

namespace simpletoastgallery {

using brx::Loop;

// Each case here carries a callback that takes a still model, fills its state, and then builds the
// view model its QML snippet draws. The returned map's key must match the property the snippet
// declares, "toast" or "clear", since that is how the view model reaches the QML. Card and toast
// times are counted from the model's own exactNow, so they agree with the clock the view model's
// model carries. The view model is parented to the owner and the AppModel to the view model, so
// deleting the owner frees both.
const char* const kHostile = "<b>a</b><br>b<img src=http://127.0.0.1:9/x>";

// With sending true the line is fed by a queued send, otherwise by a toast set straight into the
// state. Both ways put the markup text in the model, through the card's counterpart and, for the
// toast, through its message as well.
ComponentCase toastCase(const char* state, bool sending) {
    return {QStringLiteral("SimpleToast"), QString::fromLatin1(state), {},
            [sending](QObject& owner) {
                brx::AppModel* model = newStillModel();
                const brx::Timestamp now = coreState(*model).exactNow;
                Loop card = galleryMailReply(QStringLiteral("toast:reply"), now - 3600);
                card.counterpart = QString::fromLatin1(kHostile);
                card.draft = QStringLiteral("Yes, Friday works.");
                // queueSend below is given only the card's id, so the card and its draft have to
                // be in the state before it runs.
                coreState(*model).setLoops({card});
                if (sending) {
                    brx::sending::queueSend(*model, card.id);
                } else {
                    brx::Toast toast = brx::Toast::plain(QStringLiteral("Marked done: ") + QString::fromLatin1(kHostile), now);
                    toast.offer = brx::ToastOffer::fewerFrom(QStringLiteral("news@shop.example"), QStringLiteral("Shop"));
                    coreState(*model).setToast(toast);
                }
                auto* line = new brx::windows::SimpleToastModel(*model, &owner);
                // No owner was passed to newStillModel, so this is what ties the model's life to
                // the line. Qt deletes children in the QObject destructor, after the line's own
                // part is gone, so the model outlives the code that refers to it.
                model->setParent(line);
                return QVariantMap{{QStringLiteral("toast"), QVariant::fromValue(line)}};
            },
            QSize(520, 110), galleryQml(R"(Item {
    property var toast
    SimpleToast { x: 20; y: 24; width: 480; toast: parent.toast }
})")};
}

enum class Pane { clear, reading, nothingConnected };

// Demo mode is off in all three panes. An account is added unless nothing is connected, and closed
// items are added only for the clear pane.
ComponentCase allClearCase(const char* state, Pane pane) {
    ComponentCase c{QStringLiteral("AllClear"), QString::fromLatin1(state), {},
                    [pane](QObject& owner) {
                        brx::AppModel* model = newStillModel();
                        coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
                        if (pane != Pane::nothingConnected) {
                            brx::GoogleAccount account;
                            account.email = QStringLiteral("sam@acme.com");
                            sourcesState(*model).setGoogleAccounts({account});
                        }
                        sourcesState(*model).setReadingFirstInbox(pane == Pane::reading);
                        if (pane == Pane::clear) {
                            const brx::Timestamp now = coreState(*model).exactNow;
                            std::vector<Loop> closed;
                            for (const char* id : {"closed:1", "closed:2"}) {
                                Loop l = galleryMailReply(QString::fromLatin1(id), now - 7200);
                                l.status = Loop::Status::done;
                                // Each item came in two hours ago (7200 s) and was closed ten
                                // minutes ago (600 s), so closedAt stays later than the time it
                                // arrived.
                                l.closedAt = now - 600;
                                l.resolution = QStringLiteral("Marked done");
                                closed.push_back(l);
                            }
                            coreState(*model).setLoops(closed);
                        }
                        auto* clear = new brx::windows::AllClearModel(*model, [] {}, &owner);
                        model->setParent(clear);
                        return QVariantMap{{QStringLiteral("clear"), QVariant::fromValue(clear)}};
                    },
                    QSize(520, 420), galleryQml(R"(Item {
    property var clear
    width: 520; height: 420
    AllClear { anchors.fill: parent; clear: parent.clear }
})")};
    return c;
}

// Building this list makes no model: the fixtures are stored as callbacks and do their work when
// called.
const GalleryCases simpleToastCases{[] {
    return std::vector<ComponentCase>{
        toastCase("sending", true),
        toastCase("offer", false),
        allClearCase("clear", Pane::clear),
        allClearCase("reading", Pane::reading),
        allClearCase("nothingConnected", Pane::nothingConnected),
    };
}};

} // namespace simpletoastgallery
