// The gallery's pictures of the list panel's quiet lines: the follow-ups let
// go with their menu open.

#include "app/KitGallery.h"

#include "list/LetGoLine.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"

#include <QDateTime>

namespace {

using brx::Loop;

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp linesNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

brx::AppModel* linesModel(QObject& owner) {
    auto* model = new brx::AppModel(&owner);
    const brx::Timestamp now = linesNow();
    model->core().exactNow = now;
    model->core().setShownNow(now);
    return model;
}

Loop linesCard(const char* id, const char* counterpart, const char* title) {
    Loop card;
    card.id = QString::fromLatin1(id);
    card.counterpart = QString::fromUtf8(counterpart);
    card.title = QString::fromUtf8(title);
    card.receivedAt = linesNow() - 3 * 86400;
    return card;
}

Loop letGone(const char* id, const char* counterpart, const char* title, const char* resolution) {
    Loop card = linesCard(id, counterpart, title);
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::done;
    card.resolution = QString::fromLatin1(resolution);
    card.closedAt = linesNow() - 3600;
    return card;
}

const GalleryCases panelLinesCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("LetGoLine"), QStringLiteral("open"), {},
                     [](QObject& owner) {
                         brx::AppModel* model = linesModel(owner);
                         model->core().setLoops(
                             {letGone("lg:1", "Billing at Acme", "Your invoice #4471", "Sent by an automation"),
                              letGone("lg:2", "Priya Shah", "Contract draft for Q3", "Let go after three quiet weeks"),
                              letGone("lg:3", "R&D Team", "Lab access for June", "Let go after three quiet weeks")});
                         return QVariantMap{
                             {QStringLiteral("line"), QVariant::fromValue(new brx::LetGoLineModel(*model, model))}};
                     },
                     QSize(440, 230), galleryQml(R"(Item {
    property alias line: view.line
    LetGoLine {
        id: view
        x: 12; y: 12; width: 416
        Timer { interval: 0; running: true; onTriggered: view.openMenu() }
    }
})")});
    return cases;
}};

} // namespace
