// The gallery's pictures of the main window's sidebar of homes, full and
// compact: counts on Today and Email, today's meetings on Meeting notes,
// "new" on Voice typing and Heads-up, and Email chosen.

#include "app/KitGallery.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "windows/pages/ProductHomesView.h"

#include <QDateTime>

namespace {

brx::Timestamp homesNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

brx::Loop card(const char* id, brx::Loop::Source source) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.title = QStringLiteral("Lunch on Friday?");
    l.counterpart = QStringLiteral("Ana Lima");
    l.source = source;
    l.rank = 0.8;
    l.receivedAt = homesNow() - 600;
    return l;
}

brx::Meeting meeting(const char* id, double fromNow) {
    brx::Meeting m;
    m.id = QString::fromLatin1(id);
    m.title = QStringLiteral("Design review");
    m.start = homesNow() + fromNow;
    m.end = m.start + 1800;
    brx::Meeting::Attendee a;
    a.email = QStringLiteral("ana@example.com");
    m.attendees.push_back(a);
    return m;
}

std::function<QVariantMap(QObject&)> sidebar(bool compact) {
    return [compact](QObject& owner) {
        auto* model = new brx::AppModel(&owner);
        model->core().exactNow = homesNow();
        model->core().setShownNow(homesNow());
        model->core().mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
        model->addLoop(card("gmail:1", brx::Loop::Source::gmail));
        model->addLoop(card("gmail:2", brx::Loop::Source::gmail));
        model->addLoop(card("slack:1", brx::Loop::Source::slack));
        model->core().setMeetings({meeting("m1", 3600), meeting("m2", 7200)});
        model->list().setProductHome(brx::ProductHome::inbox);
        auto* view = new brx::windows::ProductHomesView(*model, &owner);
        return QVariantMap{{QStringLiteral("homes"), QVariant::fromValue(view)},
                           {QStringLiteral("compact"), compact}};
    };
}

const char* kSidebarQml = R"(Item {
    id: root
    property var homes
    property bool compact
    width: compact ? 60 : 212
    height: 520
    ProductSidebar { anchors.fill: parent; homes: root.homes; compact: root.compact }
})";

const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("ProductSidebar"), QStringLiteral("full"), {}, sidebar(false), QSize(244, 552),
         galleryQml(kSidebarQml)},
        {QStringLiteral("ProductSidebar"), QStringLiteral("compact"), {}, sidebar(true), QSize(92, 552),
         galleryQml(kSidebarQml)},
    };
}};

} // namespace
