// The gallery's pictures of the reply bubble: Dana's reply at rest with its
// pencil and rewrite chips, the same reply being edited with the amount on
// its second line washed in coral, and a reply going out (the pencil off).

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"
#include "model/OwnedModel.h"

#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ReplyComposer.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <vector>

namespace replycomposergallery {

using brx::Loop;

brx::Timestamp composerNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

enum class Shown { plain, editing, sending };

brx::ReplyComposerView* composer(QObject& owner, Shown shown) {
    auto* model = brx::newModel(nullptr);
    const brx::Timestamp now = composerNow();
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    // A drafter to rewrite the reply with: the rewrite chips show.
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.dataSharingAgreedAt = brx::Timestamp{1}; });
    sourcesState(*model).setSecrets(
        {{QString(brx::Keychain::anthropicApiKey), QStringLiteral("sk-ant-gallery")}});
    Loop card = galleryMailReply(QStringLiteral("composer:reply"), now - 3 * 3600);
    card.draft = shown == Shown::editing
                     ? QStringLiteral("Thanks Dana, that works for us.\nWe can go up to $4,500 for the launch.")
                     : QStringLiteral("Yes, Friday works. I'll bring the numbers.");
    if (shown == Shown::sending)
        card.status = Loop::Status::sending;
    coreState(*model).setLoops({card});
    auto* body = new brx::windows::ItemBody(*model, &owner);
    // The body keeps what was typed as it goes, so the model outlives it.
    model->setParent(body);
    body->setLoopId(card.id);
    if (shown == Shown::editing)
        body->setEditing(true);
    return new brx::ReplyComposerView(*body, &owner);
}

ComponentCase composerCase(const char* state, Shown shown, QSize size) {
    return {QStringLiteral("ReplyComposer"), QString::fromLatin1(state), {},
            [shown](QObject& owner) {
                return QVariantMap{{QStringLiteral("composer"), QVariant::fromValue(composer(owner, shown))}};
            },
            size, galleryQml(R"(Item {
    property alias composer: view.view
    ReplyComposer { id: view; x: 20; y: 24; width: 440 }
})")};
}

const GalleryCases replyComposerCases{[] {
    return std::vector<ComponentCase>{
        composerCase("plain", Shown::plain, QSize(520, 120)),
        composerCase("editing-marks", Shown::editing, QSize(520, 175)),
        composerCase("sending", Shown::sending, QSize(520, 100)),
    };
}};

} // namespace replycomposergallery
