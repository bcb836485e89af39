// The gallery's pictures of handing an item on: the picker with nobody to
// offer, with five people (colleagues first), with a look-alike of a
// colleague; and the note to the person chosen while open, sending and done.
// Outside texts carry markup, which must show as it stands.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Person.h"
#include "sending/HandOffNoteView.h"
#include "sending/HandOffPicker.h"
#include <optional>
#include <vector>

namespace handoffgallery {

using brx::Loop;

// Builds the gallery cases for two views, the picker of people and the note editor, over the same
// kind of model. Each case stores a closure that gets an owner, has handOffModel fill a new model,
// adds the state its picture needs, makes the view for kItem and returns it as "view", the name
// the QML root aliases to the component inside it. The clock is pinned to this constant, so the
// cards' ages do not depend on the machine's clock.
constexpr brx::Timestamp kHandOffNow{800000000};
const QString kItem = QStringLiteral("gmail:handoff");
// Ends the item's title, the note's person and the title quoted in the note. A field that took it
// as rich text would swallow the tag, so the picture would show the difference.
const QString kMarkup = QStringLiteral(" <img src=http://127.0.0.1:9/x>");

// The thread and message ids are made from `id`, so cards with different ids do not share a
// thread: "gmail:p1" gives "t-gmail:p1" and "m-gmail:p1".
Loop mailFrom(const QString& id, const QString& name, const QString& email, const QString& title) {
    Loop l;
    l.id = id;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.status = Loop::Status::open;
    l.receivedAt = kHandOffNow - 3600;
    l.counterpart = name;
    l.counterpartEmail = email;
    l.title = title;
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t-") + id;
    gmail.messageId = QStringLiteral("m-") + id;
    gmail.subject = title;
    gmail.account = QStringLiteral("me@acme.com");
    l.gmail = gmail;
    return l;
}

// The model of the pictures: the user at acme.com, the item from Ann, and
// one more card from each of `people` (name, address).
brx::AppModel* handOffModel(QObject& owner, const std::vector<std::pair<QString, QString>>& people) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kHandOffNow;
    coreState(*model).setShownNow(kHandOffNow);
    brx::GoogleAccount me;
    me.email = QStringLiteral("me@acme.com");
    // This is the address mailFrom puts on each mail as its account, so the two must change
    // together.
    sourcesState(*model).setGoogleAccounts({me});
    // The item has to stay first, because noteCase sets the status of the front loop.
    std::vector<Loop> loops{mailFrom(kItem, QStringLiteral("Ann Lee"), QStringLiteral("ann@acme.com"),
                                     QStringLiteral("Budget review") + kMarkup)};
    // Counted up before use, so the ids run from gmail:p1, and two people with one name still get
    // separate cards.
    int n = 0;
    for (const auto& [name, email] : people)
        loops.push_back(mailFrom(QStringLiteral("gmail:p") + QString::number(++n), name, email,
                                 QStringLiteral("Hello")));
    coreState(*model).setLoops(loops);
    return model;
}

// The closure copies `people`, since it is kept in the returned case and outlives the parameter.
ComponentCase pickerCase(const char* state, std::vector<std::pair<QString, QString>> people) {
    return {QStringLiteral("HandOffPicker"), QString::fromLatin1(state), {},
            [people](QObject& owner) {
                brx::AppModel* model = handOffModel(owner, people);
                dayState(*model).setHandingOff(kItem);
                auto* view = new brx::HandOffPickerView(*model, kItem, true, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 460
    height: picker.implicitHeight + 24
    property alias view: picker.view
    HandOffPicker {
        id: picker
        x: 12
        y: 12
        width: 436
    }
})")};
}

ComponentCase noteCase(const char* state, Loop::Status status) {
    return {QStringLiteral("HandOffNote"), QString::fromLatin1(state), {},
            [status](QObject& owner) {
                brx::AppModel* model = handOffModel(owner, {});
                // handOffModel leaves the item open, so the status is set over it here; it is all
                // that differs between the three note pictures.
                coreState(*model).mutateLoops(
                    [&](std::vector<Loop>& loops) { loops.front().status = status; });
                brx::HandOffNote note;
                note.person = brx::Person{QStringLiteral("Bob Stone") + kMarkup, QStringLiteral("bob@acme.com"),
                                          std::nullopt};
                note.text = QStringLiteral("Hi Bob,\n\nCould you take this one? Ann wrote about \u201CBudget "
                                           "review") +
                            kMarkup + QStringLiteral("\u201D.\n\nThanks,\nKim");
                // The key must be the id the view below is made for, or the view would have no
                // note to show.
                dayState(*model).setHandOffNotes({{kItem, note}});
                auto* view = new brx::HandOffNoteView(*model, kItem, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 560
    height: note.implicitHeight + 24
    property alias view: note.view
    HandOffNoteEditor {
        id: note
        x: 12
        y: 12
        width: 536
    }
})")};
}

const GalleryCases handOffCases{[] {
    const auto person = [](const char* name, const char* email) {
        return std::pair<QString, QString>{QString::fromUtf8(name), QString::fromUtf8(email)};
    };
    // In "five" the colleagues at acme.com stand second and fourth, so a picker that kept the
    // given order would not show them first. In "lookalike" the names are equal and only the
    // addresses tell the two apart.
    return std::vector<ComponentCase>{
        pickerCase("none", {}),
        pickerCase("five", {person("Cy Out", "cy@other.test"), person("Bob Stone <b>", "bob@acme.com"),
                            person("Di Gmail", "di@gmail.com"), person("Ed Acme", "ed@acme.com"),
                            person("Fay Far", "fay@far.test"), person("Gus Far", "gus@far.test"),
                            person("Hal Far", "hal@far.test")}),
        pickerCase("lookalike", {person("Bob Stone", "bob@acme.com"), person("Bob Stone", "bob@acme-c0rp.test")}),
        noteCase("open", Loop::Status::open),
        noteCase("sending", Loop::Status::sending),
        noteCase("done", Loop::Status::done),
    };
}};

} // namespace handoffgallery
