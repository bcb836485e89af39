// The gallery's pictures of a mail thread's brief: on the card (key facts
// and files in a light well under headings; a single file), in its plain
// form as the item panel shows it, and a brief whose fact and file name hold
// markup, which must show as text and load nothing.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/ThreadBrief.h"
#include "triage/ThreadBriefView.h"
#include <optional>
#include <vector>

namespace threadbriefgallery {

using brx::Loop;
using brx::ThreadBrief;
using brx::ThreadFile;

// 2026-12-16 15:00 UTC.
constexpr brx::Timestamp kBriefNow{819126000};

// The age may be a fraction of a day: 0.1 gives 8640 s, or 2 h 24 min before kBriefNow. Every file
// is tied to message "m2", the one the briefs and the card's mail reference also name.
ThreadFile briefFile(const char* id, const char* name, const char* type, const char* from, double daysAgo,
                     const char* link = nullptr) {
    ThreadFile f;
    f.id = QString::fromUtf8(id);
    f.name = QString::fromUtf8(name);
    f.mimeType = QString::fromUtf8(type);
    // Without a link the field keeps its default. In the briefs below, files whose id starts with
    // "m2/" have none, and the Google files pass one.
    if (link) f.link = brx::Url(QString::fromUtf8(link));
    f.messageId = QStringLiteral("m2");
    f.from = QString::fromUtf8(from);
    f.at = kBriefNow - daysAgo * 86400;
    return f;
}

// The brief is chosen by the end of the state's name, so "card-one-file" matches "one-file". Any
// other name, including a misspelt one, gets the full brief at the bottom.
ThreadBrief galleryBrief(const char* state) {
    const QString s = QString::fromLatin1(state);
    if (s.endsWith(u"one-file"))
        return {QStringLiteral("m2"),
                3,
                {briefFile("m2/Budget.xlsx", "Budget.xlsx",
                           "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "Dana", 0.1)},
                std::nullopt};
    if (s.endsWith(u"markup")) {
        // One string serves as both the file's name and the start of the fact, so a single picture
        // tests both places. The file's id is kept free of markup.
        const char* image = "<img src=\"http://127.0.0.1:9/x.png\"> <b>bold</b>";
        return {QStringLiteral("m2"),
                5,
                {briefFile("m2/x", image, "application/pdf", "Dana", 1)},
                brx::TextList{QString::fromUtf8(image) + QStringLiteral(" was in the thread.")}};
    }
    return {
        QStringLiteral("m2"),
        7,
        {briefFile("m2/Q3 budget final v3.pdf", "Q3 budget final v3.pdf", "application/pdf", "You", 1),
         briefFile("1AbCdEfGhIjK", "Launch plan", "application/vnd.google-apps.document", "Dana", 2,
                   "https://docs.google.com/document/d/1AbCdEfGhIjK/edit"),
         briefFile("1SheetIdXYZ1", "Hiring plan and the very long name of a spreadsheet for the spring",
                   "application/vnd.google-apps.spreadsheet", "Priya", 4,
                   "https://docs.google.com/spreadsheets/d/1SheetIdXYZ1"),
         briefFile("0BxFolderAbc", "Design assets", "application/vnd.google-apps.folder", "Dana", 9,
                   "https://drive.google.com/drive/folders/0BxFolderAbc")},
        brx::TextList{QStringLiteral("The venue is booked for the 14th."),
                      QStringLiteral("Budget approved at $40k, with marketing taking a quarter of it."),
                      QStringLiteral("Still open: who signs the lease before the board meets on Tuesday?")}};
}

// The brief is stored in the model before the view model is made, and the view model is given only
// the card's id to find it by.
brx::ThreadBriefViewModel* briefView(QObject& owner, const char* state, bool plain) {
    auto* model = brx::newModel(&owner);
    // Both the exact and the shown time are set to the moment the file and card times are counted
    // back from. With any other now, the ages in the picture would change.
    coreState(*model).exactNow = kBriefNow;
    coreState(*model).setShownNow(kBriefNow);
    Loop l;
    l.id = QStringLiteral("gmail:t1");
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.receivedAt = kBriefNow - 3600;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.title = QStringLiteral("Re: Spring launch");
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t1");
    gmail.messageId = QStringLiteral("m2");
    l.gmail = gmail;
    coreState(*model).setLoops({l});
    const ThreadBrief brief = galleryBrief(state);
    // The key must be the same id that is passed to the view model below; under another key this
    // brief would not belong to the card being shown.
    sourcesState(*model).mutateThreadBriefs([&](brx::ThreadBriefs& b) { b.briefs[l.id] = brief; });
    return new brx::ThreadBriefViewModel(*model, l.id, plain, plain ? 14.5 : 15, &owner);
}

// The callback copies the state pointer and not its text, so callers must pass a string that lives
// as long as the case, as the literals below do. The view sets its own height from its content
// while the picture's height is fixed per case, so a brief that grows may need a larger number.
ComponentCase briefCase(const char* state, bool plain, int height) {
    return {QStringLiteral("ThreadBriefView"),
            QString::fromLatin1(state),
            {},
            [=](QObject& owner) {
                return QVariantMap{
                    {QStringLiteral("brief"), QVariant::fromValue(briefView(owner, state, plain))}};
            },
            QSize(480, height),
            galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 456; height: view.implicitHeight
    property ThreadBriefViewModel brief
    ThreadBriefView { id: view; width: 456; brief: root.brief }
})")};
}

// The form comes from the bool and not from the name: "card" and "plain" both fall through to the
// full brief, so these two pictures show the same content in two forms.
const GalleryCases briefCases{[] {
    return std::vector<ComponentCase>{
        briefCase("card", false, 330),
        briefCase("card-one-file", false, 110),
        briefCase("plain", true, 300),
        briefCase("card-markup", false, 160),
    };
}};

} // namespace threadbriefgallery
