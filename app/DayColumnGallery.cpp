// The gallery's pictures of the day column late in the morning: a meeting
// already over, the one coming up with the people it involves, time held
// for a card, a busy block and free stretches, in the default look, the
// game-plan look (a meeting open, preparation lines) and the classic look
// (headline, counts by source, whom the user waits on, tomorrow), the
// default look at dusk and at night under its darkening sky; and the day
// section under the list while the day runs and once it is over (in the
// glass look with "Done for today…" and the offer of the day book).

#include "app/GalleryDay.h"
#include "app/GallerySkyMoment.h"
#include "app/KitGallery.h"

#include "day/DayColumn.h"
#include "day/DaySection.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "state/Preferences.h"
#include "ui/SkyPhase.h"

#include <optional>
#include <vector>

namespace daycolumngallery {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;

Loop columnCard(const char* id, LoopKind kind, LoopSource source, const char* title, const char* who,
                const char* email, brx::Timestamp received) {
    Loop l = galleryDayCard(QString::fromLatin1(id), kind, source, title, who, received);
    l.counterpartEmail = QString::fromLatin1(email);
    return l;
}

// The column late in the morning, or at a moment of that day in `phase`:
// its band of sky, its haze and the ink of the words on it follow the hour.
ComponentCase columnCase(const char* state, bool classic, bool gamePlan,
                         std::optional<brx::SkyPhase> phase = std::nullopt) {
    return {QStringLiteral("DayColumn"), QString::fromLatin1(state), {},
            [classic, gamePlan, phase](QObject& owner) {
                brx::AppModel* model =
                    galleryDayModel(owner, phase ? galleryMomentIn(*phase) : galleryDayAt(11, 10));
                coreState(*model).mutatePrefs([&](brx::Preferences& p) {
                    p.classicLook = classic;
                    p.gamePlan = gamePlan;
                });
                const brx::Timestamp morning = galleryDayAt(8);
                coreState(*model).setLoops(
                    {columnCard("col:r1", LoopKind::reply, LoopSource::gmail, "Numbers for the board deck",
                                "Priya Raman", "priya@acme.example", morning),
                     columnCard("col:r2", LoopKind::reply, LoopSource::slack, "Venue for the offsite",
                                "Mei Chen", "mei@acme.example", morning),
                     columnCard("col:f1", LoopKind::followUp, LoopSource::gmail, "Signed lease",
                                "Tomás Ortega", "tomas@ortega.example", morning - 3 * 86400),
                     columnCard("col:f2", LoopKind::followUp, LoopSource::gmail, "Invoice 2291", "Jonas Berg",
                                "jonas@berg.example", morning - 86400)});
                coreState(*model).setMeetings(
                    {galleryDayMeeting("col:m0", "Design standup", galleryDayAt(9, 30), 30,
                                       {"mei@acme.example"}),
                     galleryDayMeeting("col:m1", "Pricing review", galleryDayAt(11, 30), 45,
                                       {"priya@acme.example", "tomas@ortega.example"}),
                     galleryDayMeeting("col:m2", "1:1 with Jonas", galleryDayAt(15, 0), 30,
                                       {"jonas@berg.example"}),
                     galleryDayMeeting("col:t1", "Offsite planning", galleryDayAt(9, 0) + 86400, 60, {})});
                dayState(*model).setHeldTimes({brx::HeldTime{
                    QStringLiteral("col:h1"), QStringLiteral("Numbers for the board deck"),
                    galleryDayAt(12, 30), galleryDayAt(13, 15), QStringLiteral("col:r1"), false}});
                dayState(*model).setBusyBlocks(
                    {brx::BusyBlock{QStringLiteral("col:b1"), QStringLiteral("Lunch"), galleryDayAt(13, 15),
                                    galleryDayAt(14, 0)}});
                if (gamePlan) dayState(*model).setOpenMeetingID(QStringLiteral("col:m2"));
                auto* view = new brx::DayColumnView(*model, [] {}, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            QSize(300, 820), galleryQml(R"(Rectangle {
    id: root
    property DayColumnView view
    color: Theme.windowPaper
    width: 300
    height: 820
    DayColumn { anchors.fill: parent; view: root.view }
})"),
            QStringLiteral("the meeting already over is dimmed on purpose")};
}

ComponentCase sectionCase(const char* state, bool closed, bool glass = false) {
    return {QStringLiteral("DaySection"), QString::fromLatin1(state), {},
            [closed, glass](QObject& owner) {
                brx::AppModel* model = galleryDayModel(owner, closed ? galleryDayAt(17, 45) : galleryDayAt(14, 10));
                const brx::Timestamp morning = galleryDayAt(8);
                std::vector<Loop> cards{
                    columnCard("sec:r1", LoopKind::reply, LoopSource::gmail, "Numbers for the board deck",
                               "Priya Raman", "priya@acme.example", morning),
                    columnCard("sec:f1", LoopKind::followUp, LoopSource::gmail, "Signed lease", "Tomás Ortega",
                               "tomas@ortega.example", morning - 3 * 86400)};
                if (closed) {
                    for (int i = 0; i < 4; ++i) {
                        Loop sent = columnCard("", LoopKind::reply, LoopSource::gmail, "Quarterly numbers",
                                               "Mei Chen", "mei@acme.example", morning);
                        sent.id = QStringLiteral("sec:s%1").arg(i);
                        sent.status = Loop::Status::done;
                        sent.resolution = QStringLiteral("Sent");
                        sent.closedAt = galleryDayAt(10 + i);
                        cards.push_back(sent);
                    }
                }
                coreState(*model).setLoops(cards);
                coreState(*model).setMeetings(
                    {galleryDayMeeting("sec:m1", "Pricing review", galleryDayAt(15, 0), 45,
                                       {"priya@acme.example", "tomas@ortega.example"}),
                     galleryDayMeeting("sec:m2", "Offsite planning", galleryDayAt(9, 30) + 86400, 60, {})});
                dayState(*model).setHeldTimes({brx::HeldTime{
                    QStringLiteral("sec:h1"), QStringLiteral("Numbers for the board deck"),
                    galleryDayAt(14, 15), galleryDayAt(14, 45), QStringLiteral("sec:r1"), false}});
                auto* view = new brx::DaySectionView(*model, &owner);
                view->setColumnHeight(900);
                // The glass look ends the actions with the day book's offer.
                view->setGlassSea(glass);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property DaySectionView view
    Environment.glassSea: view.glassSea
    color: Paper.listOpaqueSurface
    width: 380
    height: section.implicitHeight
    DaySection { id: section; width: parent.width; view: root.view }
})")};
}

const GalleryCases dayColumnCases{[] {
    return std::vector<ComponentCase>{columnCase("default", false, false),
                                      columnCase("dusk", false, false, brx::SkyPhase::dusk),
                                      columnCase("night", false, false, brx::SkyPhase::night),
                                      columnCase("game-plan", false, true),
                                      columnCase("classic", true, false), sectionCase("running", false),
                                      sectionCase("closed", true), sectionCase("closed-glass", true, true)};
}};

} // namespace daycolumngallery
