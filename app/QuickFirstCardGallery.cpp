// The gallery's pictures of the first card: Dana's reply with the draft
// Brenvix wrote and its stance, and a reply with no draft yet.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "capture/QuickFirstCard.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Stance.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

namespace quickfirstcardgallery {

brx::Timestamp firstCardNow() {
    const QDateTime morning(QDate(2026, 6, 9), QTime(9, 30));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

class FirstCardHolder final : public QObject {
  public:
    using QObject::QObject;
    ~FirstCardHolder() override {
        card.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::capture::QuickFirstCardModel> card;
};

QVariantMap firstCard(QObject& owner, const std::optional<QString>& draft) {
    auto* holder = new FirstCardHolder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    coreState(*holder->model).exactNow = firstCardNow();
    brx::Loop loop = galleryMailReply(QStringLiteral("first:reply"), firstCardNow() - 2 * 3600);
    loop.title = QStringLiteral("Can we move the spring launch review to Thursday afternoon?");
    loop.draft = draft;
    if (draft) {
        loop.askedBy = firstCardNow() + 86400;
        loop.askedByWords = QStringLiteral("by tomorrow");
        brx::Stance stance;
        stance.text = QStringLiteral("Says yes to Thursday at 2");
        stance.commits = true;
        stance.draft = *draft;
        loop.stance = stance;
    }
    coreState(*holder->model).setLoops({loop});
    holder->card = std::make_unique<brx::capture::QuickFirstCardModel>(*holder->model, loop);
    return {{QStringLiteral("card"), QVariant::fromValue(holder->card.get())}};
}

const char* kFirstCardQml = R"(Item {
    id: root
    property var card
    width: 380
    height: view.implicitHeight
    QuickFirstCard { id: view; width: parent.width; card: root.card }
})";

const GalleryCases quickFirstCardCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("QuickFirstCard"), QStringLiteral("with-draft"), {},
                     [](QObject& owner) {
                         return firstCard(owner, QStringLiteral(
                                                     "Hi Dana, Thursday afternoon works. Shall we say 2pm? I'll "
                                                     "bring the updated budget so we can settle the last line items "
                                                     "and send the plan to the team on Friday."));
                     },
                     {}, galleryQml(kFirstCardQml)});
    cases.push_back({QStringLiteral("QuickFirstCard"), QStringLiteral("no-draft"), {},
                     [](QObject& owner) { return firstCard(owner, std::nullopt); }, {}, galleryQml(kFirstCardQml)});
    return cases;
}};

} // namespace quickfirstcardgallery
