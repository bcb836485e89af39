// The gallery's pictures of the first run's small previews and controls:
// person chips in the three looks, the work-day buttons, the sample reply
// in both looks and the next-morning preview with samples and with the
// user's own items (also while the inbox is read). Names and titles carry
// markup that must show as plain text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include "windows/FirstMorning.h"
#include "windows/OnboardingFlow.h"

#include <vector>

namespace onboardingpreviewgallery {

using brx::Loop;
using brx::windows::OnboardingFlow;

// Makes a new model for each call, so two flows in one picture can hold different work days
// without sharing preferences. `workDays` is taken by value so that it can be moved into them.
OnboardingFlow* galleryFlow(QObject& owner, bool glass, std::vector<qint64> workDays) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.glassSea = glass;
        // The list is captured by reference and moved from, so `workDays` must not be read after
        // this.
        p.workDays = std::move(workDays);
    });
    return new OnboardingFlow(*model, &owner);
}

// Makes nine chips, three in each of three looks, with only the first of a row selected. In a raw
// string the backslashes reach QML as they are, and there they escape the quotes inside the name.
// The chips read the look through `line`, the row's id.
const char* const kChipsSource = R"(import QtQuick
import Brenvix
Column {
    spacing: 10
    Repeater {
        model: ["glass", "plain", "simple"]
        delegate: Row {
            id: line
            required property string modelData
            spacing: 6
            PersonChip { name: "Rhona Vale"; selected: true; look: line.modelData }
            PersonChip { name: "Iben <img src=\"http://127.0.0.1:9/x\"> Saar"; look: line.modelData }
            PersonChip { name: "Tove & <b>Ek</b>"; look: line.modelData }
        }
    }
}
)";

// Both flows are required properties, so the root can't be created unless the case's map holds a
// value under each of these names.
const char* const kWorkDaysSource = R"(import QtQuick
import Brenvix
Column {
    id: root
    required property OnboardingFlow weekdays
    required property OnboardingFlow weekend
    spacing: 10
    WorkDays { flow: root.weekdays }
    WorkDays { flow: root.weekend }
}
)";

// Puts two independent flows in one picture, one above the other, so a run of days and scattered
// days can be compared.
ComponentCase workDaysCase() {
    return {QStringLiteral("WorkDays"), QStringLiteral("week"), {},
            [](QObject& owner) {
                // The first flow has the unbroken run 2 to 6. The second has 1, 4 and 7, no two of
                // them adjacent, so single chosen days show between unchosen ones.
                return QVariantMap{
                    {QStringLiteral("weekdays"), QVariant::fromValue(galleryFlow(owner, true, {2, 3, 4, 5, 6}))},
                    {QStringLiteral("weekend"), QVariant::fromValue(galleryFlow(owner, true, {1, 4, 7}))}};
            },
            QSize(), QString::fromLatin1(kWorkDaysSource)};
}

// The alias lets the case set the inner preview's text from outside. The width is fixed at 440 and
// the root's implicit size follows the preview, so a longer text can make the picture taller
// without a change here.
const char* const kDraftSource = R"(import QtQuick
import Brenvix
Item {
    property bool glass
    property alias text: preview.text
    Environment.glassSea: glass
    implicitWidth: preview.width
    implicitHeight: preview.height
    DraftPreview {
        id: preview
        width: 440
    }
}
)";

// Both looks get the same text, so `glass` is the only difference between the two pictures.
ComponentCase draftCase(const char* state, bool glass) {
    return {QStringLiteral("DraftPreview"), QString::fromLatin1(state), {},
            [glass](QObject&) {
                // Only plain values go into the map, so this case needs neither a model nor the
                // owner.
                return QVariantMap{{QStringLiteral("glass"), glass},
                                   {QStringLiteral("text"),
                                    QStringLiteral("Hi Rhona,\n\nYes, we can start the pilot on Monday the 3rd. "
                                                   "I'll send the onboarding notes by Friday.\n\nBest,\nMaya")}};
            },
            QSize(), QString::fromLatin1(kDraftSource)};
}

// Makes an open loop with just the fields set here; the others keep the defaults of `Loop`. `id`
// is read as Latin-1, so keep it to plain ASCII.
Loop card(const char* id, Loop::Source source, const QString& counterpart, const QString& title) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = source;
    // The kind follows from the source: "sample:2" comes from `claudeCode` and becomes an
    // approval, while "gmail:1" and "slack:2" become replies.
    l.kind = source == Loop::Source::claudeCode ? Loop::Kind::approval : Loop::Kind::reply;
    l.status = Loop::Status::open;
    l.counterpart = counterpart;
    l.title = title;
    return l;
}

// One reply and one approval, so the samples show both kinds that `card` can make.
std::vector<Loop> sampleCards() {
    return {card("sample:1", Loop::Source::gmail, QStringLiteral("Rhona Vale"),
                 QStringLiteral("Can you confirm the pilot start date?")),
            card("sample:2", Loop::Source::claudeCode, QStringLiteral("Claude Code"),
                 QStringLiteral("Wants to run pnpm db:migrate"))};
}

// Both cards are replies, from two different sources. The first carries markup in its name as well
// as its title; the second is plain for comparison.
std::vector<Loop> ownCards() {
    return {card("gmail:1", Loop::Source::gmail, QStringLiteral("Dana <img src=\"http://127.0.0.1:9/x\"> Whitfield"),
                 QStringLiteral("Budget for the spring launch & <b>the numbers</b>")),
            card("slack:2", Loop::Source::slack, QStringLiteral("Mei Tanaka"),
                 QStringLiteral("Can you look at the launch checklist before noon?"))};
}

// Only the width is fixed here. The texts, cards and flags come from the map in `morningCase`,
// whose keys must be property names of `FirstMorning`.
const char* const kMorningSource = R"(import QtQuick
import Brenvix
FirstMorning {
    width: 440
}
)";

// `total` is passed apart from the cards and isn't checked against them: "samples" gives two cards
// with a total of 3, "own" two with a total of 2. `note` is captured as a pointer, not as text, so
// it must outlive the case; string literals do. `state` is converted at once and has no such
// limit.
ComponentCase morningCase(const char* state, std::vector<Loop> cards, bool sample, int total, const char* note,
                          bool reading, bool glass) {
    return {QStringLiteral("FirstMorning"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                // Made anew on each run from the captured copy of the cards. The look is set on
                // this object, which is how "own" and "own-plain" can differ with equal cards.
                auto* model = new brx::windows::FirstMorningCards(&owner);
                model->setGlass(glass);
                model->setCards(cards);
                return QVariantMap{{QStringLiteral("greeting"), QStringLiteral("Good morning, Maya")},
                                   {QStringLiteral("when"), QStringLiteral("Tomorrow at 8:45\u202FAM")},
                                   {QStringLiteral("cards"), QVariant::fromValue(model)},
                                   {QStringLiteral("sample"), sample},
                                   {QStringLiteral("total"), total},
                                   {QStringLiteral("note"), QString::fromUtf8(note)},
                                   {QStringLiteral("reading"), reading}};
            },
            QSize(), QString::fromLatin1(kMorningSource)};
}

// The chips case passes `nullptr` where the others pass a function, because its QML holds all its
// data. "own-reading" and "own-nothing" both have no cards and a total of 0; the note and the
// `reading` flag tell them apart.
const GalleryCases cases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("PersonChips"), QStringLiteral("looks"), {}, nullptr, QSize(), QString::fromLatin1(kChipsSource)},
        workDaysCase(),
        draftCase("glass", true),
        draftCase("plain", false),
        morningCase("samples", sampleCards(), true, 3, "", false, true),
        morningCase("own", ownCards(), false, 2, "", false, true),
        morningCase("own-plain", ownCards(), false, 2, "", false, false),
        morningCase("own-reading", {}, false, 0, "Reading your inbox: 40 of 120", true, true),
        morningCase("own-nothing", {}, false, 0, "Nothing needs you yet", false, true),
    };
}};

} // namespace onboardingpreviewgallery
