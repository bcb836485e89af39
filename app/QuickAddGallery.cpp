// The gallery's pictures of the quick-add view: the empty field with its
// hint, a line with three suggestions (the first highlighted), and the
// result line after a success and after a failure; under the glass look by
// day and at night, when the panel takes its light or dark from the sky.

#include "app/GallerySkyMoment.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "capture/QuickAddView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include <optional>
#include <vector>

namespace quickaddgallery {

constexpr brx::Timestamp kQuickAddGalleryNow{800000000};

brx::Loop quickAddGalleryCard(const char* id, const char* name, const char* email) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.status = brx::Loop::Status::open;
    l.source = brx::Loop::Source::gmail;
    l.kind = brx::Loop::Kind::reply;
    l.title = QStringLiteral("About the launch");
    l.counterpart = QString::fromUtf8(name);
    l.counterpartEmail = QString::fromLatin1(email);
    l.receivedAt = kQuickAddGalleryNow;
    return l;
}

// A model at the gallery's now with three open mail cards to suggest.
brx::AppModel* quickAddGalleryModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    coreState(*model).exactNow = kQuickAddGalleryNow;
    coreState(*model).setLoops({quickAddGalleryCard("qa:1", "Dana Whitfield", "dana@acme.example"),
                                quickAddGalleryCard("qa:2", "Ines Moreau", "ines@moreau.example"),
                                quickAddGalleryCard("qa:3", "Bo Lind", "bo@lind.example")});
    return model;
}

// The view on a plain fill, 600 wide and `height` high.
QString quickAddFrame(int height) {
    const QByteArray body = QStringLiteral(R"(Item {
    id: frame
    property QuickAddViewModel view
    width: 600
    height: %1
    Rectangle { anchors.fill: parent; color: Theme.subtleFill }
    QuickAddView { x: 20; y: 20; view: frame.view }
})").arg(height).toUtf8();
    return galleryQml(body.constData());
}

ComponentCase quickAddCase(const char* state, const char* line, std::optional<QString> said, bool worked) {
    return {QStringLiteral("QuickAddView"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::AppModel* model = quickAddGalleryModel(owner);
                auto* view = new brx::capture::QuickAddViewModel(*model, false, {}, {}, &owner);
                view->setQuery(QString::fromUtf8(line));
                if (said)
                    view->showResult(said, worked);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            QSize(), quickAddFrame(250)};
}

// The simple look's view: a line read two ways (its plain reading first), a
// line with one reading (no list), and an add that shows its line with Undo.
ComponentCase simpleQuickAddCase(const char* state, const char* line, bool added) {
    return {QStringLiteral("SimpleQuickAdd"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::AppModel* model = quickAddGalleryModel(owner);
                auto* view = brx::capture::QuickAddViewModel::simpleLook(*model, {}, {}, &owner);
                view->setQuery(QString::fromUtf8(line));
                if (added) {
                    brx::Toast toast = brx::Toast::plain(QStringLiteral("Added"), kQuickAddGalleryNow);
                    toast.undoAdded = QStringLiteral("qa:1");
                    const QString id = toast.id;
                    coreState(*model).setToast(std::move(toast));
                    view->showSimpleResult(QStringLiteral("Added: you owe Dana"), true, id, false);
                }
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            QSize(), quickAddFrame(320)};
}

// The glass look's view with three suggestions, at a moment in `phase`.
ComponentCase glassQuickAddCase(const char* state, brx::SkyPhase phase) {
    return {QStringLiteral("QuickAddView"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::AppModel* model = quickAddGalleryModel(owner);
                coreState(*model).exactNow = galleryMomentIn(phase);
                auto* view = new brx::capture::QuickAddViewModel(*model, true, {}, {}, &owner);
                view->setQuery(QStringLiteral("send Dana, Ines and Bo the deck by Friday"));
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            QSize(), quickAddFrame(250)};
}

const GalleryCases quickAddCases{[] {
    return std::vector<ComponentCase>{
        quickAddCase("empty", "", std::nullopt, false),
        quickAddCase("three-rows", "send Dana, Ines and Bo the deck by Friday", std::nullopt, false),
        quickAddCase("added", "send Dana the deck by Friday", QStringLiteral("Added: you owe Dana"), true),
        quickAddCase("failed", "if Dana hasn't replied by Friday",
                     QStringLiteral("Connect Gmail to wait on an email."), false),
        glassQuickAddCase("glass-day", brx::SkyPhase::afternoon),
        glassQuickAddCase("glass-night", brx::SkyPhase::night),
        simpleQuickAddCase("choices", "dentist Thursday at 3", false),
        simpleQuickAddCase("one-reading", "send Dana, Ines and Bo the deck by Friday", false),
        simpleQuickAddCase("added", "send Dana the deck by Friday", true),
    };
}};

} // namespace quickaddgallery
