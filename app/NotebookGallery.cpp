// The gallery's pictures of a stored meeting's notes pane: a record with
// notes, a summary, to-dos and its transcript shown; the same while its
// recap card waits (its pill in the bar); a record with only a title; and
// the delete confirmation.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingStore.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "windows/pages/MeetingNotesPane.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace notebookgallery {

// Makes four pictures of the notes pane for one stored meeting, which ran from 13:00 to 13:30
// while now is fixed at 15:00 local time. notesPane returns a function that builds a model, sets
// loops for two of the states, makes a store without files and hands the pane its record. The
// record id ties these together: the pane is opened with it and the loop ids are built around it.
// The transcript and the delete question are switched on last, once the pane has the record.
brx::Timestamp galleryNow() {
    const QDateTime afternoon(QDate(2026, 6, 10), QTime(15, 0));
    return brx::Timestamp::fromUnixSeconds(double(afternoon.toSecsSinceEpoch()));
}

// Keeps the store of a picture (its worker ends with it).
class StoreHolder final : public QObject {
  public:
    using QObject::QObject;
    // A unique_ptr has no Qt parent, so this child of the owner carries the store past the end of
    // the function that makes it.
    std::unique_ptr<brx::meetings::MeetingStore> store;
};

enum class NotesState { full, recap, titleOnly, deleteConfirm };

const QString kRecordID = QStringLiteral("3f0c9a52-0000-4000-8000-000000000007");

brx::MeetingRecord record(NotesState state) {
    brx::MeetingRecord r;
    r.id = kRecordID;
    r.title = QStringLiteral("Roadmap review");
    r.start = galleryNow() - 7200;
    r.end = r.start + 1800;
    // titleOnly leaves with just the id, title and times. deleteConfirm goes on with full and
    // recap, so its question stands over a filled pane.
    if (state == NotesState::titleOnly)
        return r;
    r.attendees = {brx::MeetingPerson{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt, true}};
    r.notes = QStringLiteral("Ship the beta to five design partners first.\nAsk Ana about the <pricing> page.");
    r.summary = brx::MeetingSummary{
        {QStringLiteral("Decided"), {QStringLiteral("Beta goes to five design partners on June 20")}},
        {QStringLiteral("Open"), {QStringLiteral("Who writes the launch post"), QStringLiteral("Pricing for teams")}}};
    r.turns = {brx::MeetingTurn{brx::MeetingSpeaker::them, 0, 4, QStringLiteral("Can we send the beta next week?")},
               brx::MeetingTurn{brx::MeetingSpeaker::you, 5, 9, QStringLiteral("Yes, to five partners first.")}};
    return r;
}

brx::Loop toDo(const char* prefix, const char* title, const char* who) {
    brx::Loop l;
    // Gives, for example, promise:notes-3f0c9a52-0000-4000-8000-000000000007:0. Both to-dos end in
    // :0, so the prefix alone keeps their ids apart.
    l.id = QString::fromLatin1(prefix) + QStringLiteral("notes-") + kRecordID + QStringLiteral(":0");
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    return l;
}

// The meeting's recap card, its e-mail still to go to Ana.
brx::Loop recapCard() {
    brx::Loop l;
    l.id = QStringLiteral("recap:notes-") + kRecordID;
    l.kind = brx::Loop::Kind::recap;
    l.status = brx::Loop::Status::open;
    l.title = QStringLiteral("Send the recap of Roadmap review");
    brx::RecapRef ref;
    ref.meeting = QStringLiteral("Roadmap review");
    // 5400 seconds before now is 13:30, the same end that record gets from its 13:00 start plus
    // 1800 seconds; change them together.
    ref.meetingEnd = galleryNow() - 5400;
    ref.to = {{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example")}};
    l.recap = ref;
    return l;
}

std::function<QVariantMap(QObject&)> notesPane(NotesState state) {
    return [state](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).exactNow = galleryNow();
        coreState(*model).setShownNow(galleryNow());
        if (state == NotesState::full || state == NotesState::recap)
            coreState(*model).setLoops({toDo("promise:", "Send the beta build to the partners", "Ana Lima"),
                                        toDo("owed:", "Share the pricing sheet", "Ana Lima")});
        if (state == NotesState::recap) {
            // The list is read back and extended, so the two to-dos set above stay in it beside
            // the recap card.
            std::vector<brx::Loop> loops = coreState(*model).loops();
            loops.push_back(recapCard());
            coreState(*model).setLoops(std::move(loops));
        }
        auto* holder = new StoreHolder(&owner);
        // The store must exist before the pane, which is handed a reference to it.
        holder->store = brx::meetings::MeetingStore::withoutFiles();
        auto* pane = new brx::windows::MeetingNotesPane(*model, *holder->store, kRecordID, {}, &owner);
        pane->take(record(state));
        // Runs after take, when the pane has been given the turns. Only full toggles the
        // transcript; recap leaves it as it was.
        if (state == NotesState::full)
            pane->toggleTranscript();
        if (state == NotesState::deleteConfirm)
            pane->askDelete();
        return QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}};
    };
}

const char* kNotesPaneQml = R"(Item {
    id: root
    property var pane
    width: 640
    height: 728
    NotebookNotesPane {
        anchors.fill: parent
        pane: root.pane
        topInset: 24
    }
})";

// The 672 by 760 is the snippet's 640 by 728 with 16 more on each side. Only the last case carries
// a remark, about its dimmed pane.
const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("NotebookNotes"), QStringLiteral("full"), {}, notesPane(NotesState::full), QSize(672, 760),
         galleryQml(kNotesPaneQml)},
        {QStringLiteral("NotebookNotes"), QStringLiteral("recap"), {}, notesPane(NotesState::recap), QSize(672, 760),
         galleryQml(kNotesPaneQml)},
        {QStringLiteral("NotebookNotes"), QStringLiteral("titleOnly"), {}, notesPane(NotesState::titleOnly),
         QSize(672, 760), galleryQml(kNotesPaneQml)},
        {QStringLiteral("NotebookNotes"), QStringLiteral("deleteConfirm"), {}, notesPane(NotesState::deleteConfirm),
         QSize(672, 760), galleryQml(kNotesPaneQml), QStringLiteral("the pane behind the confirmation is dimmed on purpose")},
    };
}};

} // namespace notebookgallery
