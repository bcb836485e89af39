// The gallery's pictures of the day views' rows and cards: a free stretch
// with work planned into it, what won't fit when the day is nearly over, and
// the people who come first.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/FreeRows.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Preferences.h"

#include <memory>

namespace {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;

brx::Timestamp dayAt(int hour, int minute = 0) { return galleryDayAt(hour, minute); }

Loop dayCard(const char* id, LoopKind kind, LoopSource source, const char* title, const char* who) {
    return galleryDayCard(QString::fromLatin1(id), kind, source, title, who, dayAt(8));
}

brx::AppModel* dayModel(QObject& owner, brx::Timestamp now) { return galleryDayModel(owner, now); }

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
                const std::vector<Loop> planned{
                    dayCard("free:a", LoopKind::reply, LoopSource::gmail, "Budget <b>v2</b>", "Priya Raman"),
                    dayCard("free:b", LoopKind::review, LoopSource::github, "Streaming CSV export", "Mei Chen")};
                const auto first = brx::day::freeRowModel({dayAt(13), dayAt(14, 30)}, false, false, planned, true,
                                                          false);
                const auto second =
                    brx::day::freeRowModel({dayAt(15), dayAt(17, 30)}, true, true, {}, true, true);
                return QVariantMap{{QStringLiteral("first"), brx::day::freeRowMap(first)},
                                   {QStringLiteral("second"), brx::day::freeRowMap(second)}};
            },
            {}, galleryQml(kFreeRowsQml)};
}

ComponentCase wontFitCase() {
    return {QStringLiteral("WontFitRow"), QStringLiteral("nearly-over"), {},
            [](QObject& owner) {
                brx::AppModel* model = dayModel(owner, dayAt(16));
                std::vector<Loop> cards;
                const char* who[] = {"Ben Ortiz", "Lea Vogel", "Kai Tan", "Rita Gomez", "Ann Smith", "Jonas Berg",
                                     "Sam Patel", "Olu Ade", "Ana Lima", "Tomás Ortega"};
                for (int i = 0; i < 10; ++i) {
                    Loop l = dayCard("", LoopKind::review, LoopSource::github, "Review the export", who[i]);
                    l.id = QStringLiteral("wontfit:%1").arg(i);
                    cards.push_back(l);
                }
                cards[0].askedBy = dayAt(9) - 86400;
                model->core().setLoops(cards);
                auto* view = new brx::WontFitRowView(*model, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property WontFitRowView view
    color: Theme.windowPaper
    width: 380
    height: row.implicitHeight + 24
    WontFitRow { id: row; x: 12; y: 12; width: 356; view: root.view }
})")};
}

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
    return {QStringLiteral("FirstPicker"), QStringLiteral("default"), {},
            [](QObject& owner) {
                brx::AppModel* model = dayModel(owner, dayAt(9, 30));
                model->core().mutatePrefs(
                    [](brx::Preferences& p) { p.priorityPeople = {QStringLiteral("ines.roca@acme.example")}; });
                std::vector<brx::Person> people{chipPerson("Ines Roca", "ines.roca@acme.example"),
                                                chipPerson("Ines Vidal", "ines@vidal.example"),
                                                chipPerson("Marta Gil", "marta@acme.example"),
                                                chipPerson("Northwind", nullptr, "northwind.example"),
                                                chipPerson("Tomás Ortega", "tomas@ortega.example")};
                auto* view = new brx::FirstPickerView(*model, std::move(people), &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property FirstPickerView view
    color: Theme.windowPaper
    width: 340
    height: picker.implicitHeight + 24
    FirstPicker { id: picker; x: 12; y: 12; width: 316; view: root.view }
})")};
}

const GalleryCases dayViewsCases{[] {
    return std::vector<ComponentCase>{freeRowCase(), wontFitCase(), firstPickerCase()};
}};

} // namespace
