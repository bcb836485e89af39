// The gallery's pictures of the day views' rows and cards: a free stretch
// with work planned into it, what won't fit when the day is nearly over, and
// the people who come first, the working-day bar at midday, the column's
// sky at night, the calendar line after a failed read, and the day plan card
// of a morning with meetings and of a day without any.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/ColumnSky.h"
#include "day/DayPlanCard.h"
#include "day/DayProgress.h"
#include "day/FreeRows.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/BusyBlock.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/GoogleAccount.h"
#include "model/records/HeldTime.h"
#include "model/records/Person.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace dayviewsgallery {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;

brx::Timestamp dayAt(int hour, int minute = 0) { return galleryDayAt(hour, minute); }

// A card of the day with its time fixed at 08:00, earlier than the daytime clocks used by the
// fixtures that call it.
Loop dayCard(const char* id, LoopKind kind, LoopSource source, const char* title, const char* who) {
    return galleryDayCard(QString::fromLatin1(id), kind, source, title, who, dayAt(8));
}

brx::AppModel* dayModel(QObject& owner, brx::Timestamp now) { return galleryDayModel(owner, now); }

// Two rows are stacked in one picture so that a stretch with planned work and one without can be
// compared; the two property names are the keys freeRowCase returns.
const char* kFreeRowsQml = R"(Rectangle {
    id: root
    property var first
    property var second
    color: Theme.windowPaper
    width: 380
    height: rows.implicitHeight + 24
    Column {
        id: rows
        x: 12; y: 12; width: 356
        FreeRow { width: parent.width; row: root.first }
        FreeRow { width: parent.width; row: root.second }
    }
})";

ComponentCase freeRowCase() {
    return {QStringLiteral("FreeRow"), QStringLiteral("default"), {},
            [](QObject&) {
                // The first title contains markup characters, so the picture shows whether the row
                // prints them as plain text or acts on them.
                const std::vector<Loop> planned{
                    dayCard("free:a", LoopKind::reply, LoopSource::gmail, "Budget <b>v2</b>", "Priya Raman"),
                    dayCard("free:b", LoopKind::review, LoopSource::github, "Streaming CSV export", "Mei Chen")};
                // Ninety minutes, 13:00 to 14:30, with both cards planned into it.
                const auto first = brx::day::freeRowModel({dayAt(13), dayAt(14, 30)}, false, false, planned, true,
                                                          false);
                // Two and a half hours, 15:00 to 17:30, with an empty plan, so this row shows the
                // stretch without any cards.
                const auto second =
                    brx::day::freeRowModel({dayAt(15), dayAt(17, 30)}, true, true, {}, true, true);
                // The rows travel to QML as converted maps and not as view objects, so nothing
                // here needs the owner as a parent, and the parameter stays unnamed.
                return QVariantMap{{QStringLiteral("first"), brx::day::freeRowMap(first)},
                                   {QStringLiteral("second"), brx::day::freeRowMap(second)}};
            },
            {}, galleryQml(kFreeRowsQml)};
}

// A picture of one view of `viewType` made by `make`, `width` wide on the
// window's paper.
ComponentCase oneViewCase(const char* view, const char* state, const char* viewType, int width,
                          std::function<QObject*(QObject& owner)> make, QSize size = {}) {
    // The four places are filled by a single arg() call, so text put into one is not searched
    // again for place markers. The view gets the width less 24, for 12 on each side: 380 gives
    // 356. The property is typed, so viewType must name the class that `make` returns.
    const QString qml = QStringLiteral(R"(Rectangle {
    id: root
    property %2 view
    color: Theme.windowPaper
    width: %3
    height: shown.implicitHeight + 24
    %1 { id: shown; x: 12; y: 12; width: %4; view: root.view }
})")
                            .arg(QLatin1String(view), QLatin1String(viewType), QString::number(width),
                                 QString::number(width - 24));
    // The factory is moved into the fixture, which therefore owns it and can run long after this
    // function has returned. Whatever `make` captures must be held by value for the same reason.
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [make = std::move(make)](QObject& owner) {
                // `make` returns a plain QObject pointer, which lets one helper serve each kind of
                // view. The object has to be parented to the owner, because the variant doesn't
                // own it.
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(make(owner))}};
            },
            size, galleryQml(qml.toUtf8().constData())};
}

ComponentCase wontFitCase() {
    // The clock stands at 16:00 with ten reviews on the list, far more than the rest of the day
    // can take.
    return oneViewCase("WontFitRow", "nearly-over", "WontFitRowView", 380, [](QObject& owner) -> QObject* {
                brx::AppModel* model = dayModel(owner, dayAt(16));
                std::vector<Loop> cards;
                const char* who[] = {"Ben Ortiz", "Lea Vogel", "Kai Tan", "Rita Gomez", "Ann Smith", "Jonas Berg",
                                     "Sam Patel", "Olu Ade", "Ana Lima", "Tomás Ortega"};
                // The bound is the number of names above; the two must change together, or the
                // loop would read past the array.
                for (int i = 0; i < 10; ++i) {
                    Loop l = dayCard("", LoopKind::review, LoopSource::github, "Review the export", who[i]);
                    // dayCard takes its id as a literal, so an empty one is passed and replaced
                    // here by a numbered one, "wontfit:0" to "wontfit:9". Without this the ten
                    // cards would share an id.
                    l.id = QStringLiteral("wontfit:%1").arg(i);
                    cards.push_back(l);
                }
                // 86400 seconds before 09:00 today is 09:00 yesterday, so the first card is past
                // the time it was asked for and differs from the other nine.
                cards[0].askedBy = dayAt(9) - 86400;
                coreState(*model).setLoops(cards);
                return new brx::WontFitRowView(*model, &owner);
            });
}

// Email and domain may each be left out by passing null, and the field then keeps its default
// instead of becoming an empty text. Someone known only by a domain can be made this way.
brx::Person chipPerson(const char* name, const char* email, const char* domain = nullptr) {
    brx::Person p;
    p.name = QString::fromUtf8(name);
    if (email)
        p.email = QString::fromUtf8(email);
    if (domain)
        p.domain = QString::fromUtf8(domain);
    return p;
}

ComponentCase firstPickerCase() {
    return oneViewCase("FirstPicker", "default", "FirstPickerView", 340, [](QObject& owner) -> QObject* {
                brx::AppModel* model = dayModel(owner, dayAt(9, 30));
                // This is the address of the first person in the list below, so one of the five is
                // already among those who come first. The two must be spelled alike to match.
                coreState(*model).mutatePrefs([](brx::Preferences& p) {
                    p.priorityPeople = {QStringLiteral("ines.roca@acme.example")};
                });
                // Two people share the first name Ines, so a short name alone wouldn't tell them
                // apart, and Northwind has a domain but no email address.
                std::vector<brx::Person> people{chipPerson("Ines Roca", "ines.roca@acme.example"),
                                                chipPerson("Ines Vidal", "ines@vidal.example"),
                                                chipPerson("Marta Gil", "marta@acme.example"),
                                                chipPerson("Northwind", nullptr, "northwind.example"),
                                                chipPerson("Tomás Ortega", "tomas@ortega.example")};
                return new brx::FirstPickerView(*model, std::move(people), &owner);
            });
}

ComponentCase dayProgressCase() {
    return oneViewCase("DayProgress", "midday", "DayProgressView", 340, [](QObject& owner) -> QObject* {
        // The times are start, end and now. From 09:00 to 17:30 is 510 minutes and 13:15 is 255
        // minutes in, so the bar stands at exactly one half.
        return new brx::DayProgressView(brx::day::DayProgress{dayAt(9), dayAt(17, 30), dayAt(13, 15)}, &owner);
    });
}

// The band at night, or in the afternoon with the list cleared: the scene
// then hangs below it, on the beach of what was closed today.
ComponentCase columnSkyCase(bool cleared) {
    // The flag picks the case name, the hour and the model's content together, so a picture named
    // "night" can't end up with the afternoon's clock.
    return {QStringLiteral("ColumnSky"), QString::fromLatin1(cleared ? "cleared" : "night"), {},
            [cleared](QObject& owner) {
                // 01:30 is deep in the night, and 15:00 is an hour after the card below was
                // closed.
                brx::AppModel* model = dayModel(owner, cleared ? dayAt(15) : dayAt(1, 30));
                if (cleared) {
                    Loop done = dayCard("sky:d1", LoopKind::reply, LoopSource::gmail, "Venue for the offsite",
                                        "Mei Chen");
                    done.counterpartEmail = QStringLiteral("mei@acme.example");
                    // Done, with a closing time of 14:00 on the same day, so the card counts as
                    // closed today. It is the only card set, which leaves nothing open and makes
                    // the list a cleared one.
                    done.status = Loop::Status::done;
                    done.closedAt = dayAt(14);
                    done.resolution = QStringLiteral("Sent");
                    coreState(*model).setLoops({done});
                    brx::GoogleAccount account;
                    account.email = QStringLiteral("me@acme.example");
                    sourcesState(*model).setGoogleAccounts({account});
                }
                auto* view = new brx::ColumnSkyView(*model, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property ColumnSkyView view
    color: Theme.windowPaper
    width: 320
    height: band.implicitHeight
    ColumnSky {
        id: band
        width: parent.width
        view: root.view
        Column {
            anchors.bottom: parent.bottom
            Text {
                text: "Wednesday"
                textFormat: Text.PlainText
                color: band.ink
                font.pointSize: 19 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                text: "June 10"
                textFormat: Text.PlainText
                color: band.ink
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
})")};
}

// Puts together a calendar that couldn't be read: an account is connected, its last sync was at
// 09:00, half an hour before the clock, and a failure is on record for it.
ComponentCase noMeetingsCase() {
    return oneViewCase("NoMeetingsLine", "fix", "NoMeetingsLineView", 320, [](QObject& owner) -> QObject* {
                brx::AppModel* model = dayModel(owner, dayAt(9, 30));
                // Tells an unread calendar from an empty one. Without it the missing meetings
                // would look like a day that simply has none.
                dayState(*model).setCalendarRead(false);
                brx::GoogleAccount account;
                account.email = QStringLiteral("me@acme.example");
                sourcesState(*model).setGoogleAccounts({account});
                sourcesState(*model).setGoogleSyncedAt(dayAt(9, 0));
                // The failure is filed under the account's address, so it must be the same as the
                // one in setGoogleAccounts to be found for that account.
                recordFailure(*model, brx::ErrorSource::google(QStringLiteral("me@acme.example")),
                              QStringLiteral("expired"));
                return new brx::NoMeetingsLineView(*model, QStringLiteral("No meetings today"), [] {}, &owner);
            });
}

// Adds the other person's address to a day card. The address is what ties a card to a meeting's
// guest, since the meetings in planCardCase list guests by email.
Loop planCard(const char* id, LoopKind kind, const char* title, const char* who, const char* email) {
    Loop l = dayCard(id, kind, LoopSource::gmail, title, who);
    l.counterpartEmail = QString::fromLatin1(email);
    return l;
}

// One flag switches between the two mornings: it picks the clock, whether there are meetings, held
// time and a busy block, and how tall the picture is, 572 with them and 330 without.
ComponentCase planCardCase(const char* state, bool meetings) {
    return oneViewCase("DayPlanCard", state, "DayPlanCardView", 420, [meetings](QObject& owner) -> QObject* {
                brx::AppModel* model = dayModel(owner, meetings ? dayAt(9, 10) : dayAt(10, 5));
                // Priya's two replies go with the 10:00 standup and Tomás's follow-up with the
                // 14:00 review, by address. Jonas is in neither meeting, so his card has no
                // meeting to go with.
                std::vector<Loop> cards{
                    planCard("plan:r1", LoopKind::reply, "Numbers for the board deck", "Priya Raman",
                             "priya@acme.example"),
                    planCard("plan:r2", LoopKind::reply, "Venue for the offsite", "Priya Raman",
                             "priya@acme.example"),
                    planCard("plan:f1", LoopKind::followUp, "Signed lease", "Tomás Ortega", "tomas@ortega.example"),
                    planCard("plan:f2", LoopKind::followUp, "Invoice 2291", "Jonas Berg", "jonas@berg.example")};
                coreState(*model).setLoops(cards);
                if (!meetings) {
                    // The user's second day: the tip of the people who come first.
                    coreState(*model).mutatePrefs([model](brx::Preferences& p) {
                        p.demoMode = false;
                        // Yesterday's day number as the first day makes today the second. It is
                        // counted from the model's own fixed time, not the real date, so the
                        // result is the same whenever the picture is taken.
                        p.firstDay = brx::Calendar::current().dayNumber(coreState(*model).exactNow) - 1;
                    });
                }
                if (meetings) {
                    coreState(*model).setMeetings({galleryDayMeeting("plan:m1", "Design standup", dayAt(10),
                                                                     30, {"priya@acme.example"}),
                                                   galleryDayMeeting("plan:m2", "Pricing review", dayAt(14),
                                                                     60, {"tomas@ortega.example"})});
                    // The held time, 11:00 to 11:45, carries the id of the card "plan:r1" and the
                    // same title, which links the two. Renaming that card means changing it here
                    // as well.
                    dayState(*model).setHeldTimes({brx::HeldTime{
                        QStringLiteral("plan:h1"), QStringLiteral("Numbers for the board deck"), dayAt(11),
                        dayAt(11, 45), QStringLiteral("plan:r1"), false}});
                    // Lunch runs from 12:30 to 13:15 and touches neither the held time before it
                    // nor the 14:00 meeting after it.
                    dayState(*model).setBusyBlocks({brx::BusyBlock{
                        QStringLiteral("plan:b1"), QStringLiteral("Lunch"), dayAt(12, 30), dayAt(13, 15)}});
                }
                return new brx::DayPlanCardView(*model, [] {}, &owner);
            }, meetings ? QSize(452, 572) : QSize(452, 330));
}

// ColumnSky and DayPlanCard appear twice, each with a different flag; the state name beside the
// flag, or derived from it, keeps the two apart.
const GalleryCases dayViewsCases{[] {
    return std::vector<ComponentCase>{freeRowCase(), wontFitCase(), firstPickerCase(), dayProgressCase(),
                                      columnSkyCase(false), columnSkyCase(true), noMeetingsCase(), planCardCase("morning", true),
                                      planCardCase("no-meetings", false)};
}};

} // namespace dayviewsgallery
