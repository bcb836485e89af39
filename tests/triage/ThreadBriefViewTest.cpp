// The thread brief view: which parts and headings show, the facts' size and
// colour in each form, each file's icon, line and help, and what pressing a
// file opens.

#include "triage/ThreadBriefView.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/PeopleBook.h"
#include "model/records/ThreadBrief.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <memory>

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

// 2026-12-16 15:00 UTC, a Wednesday.
constexpr Timestamp kViewNow{819126000};
// Passed to fileLine so the weekday, month and time words in the expected lines do not depend on
// the locale of the machine running the tests.
const QLocale kViewLocale(QLocale::English, QLocale::UnitedStates);

// Builds a file as a brief holds it. Whether a link is given decides its shape: with one it stands
// for a linked file, without one for an attachment of message "m1". The sender is "You" either
// way, which the expected lines and spoken names below rely on.
ThreadFile briefFile(const char* name, const char* type, std::optional<const char*> link = std::nullopt,
                     Timestamp at = kViewNow) {
    ThreadFile f;
    // An attachment's id is its message and name, so "a.pdf" becomes "m1/a.pdf"; linked files all
    // get the same fixed id. PressingAFileOpensIt presses files by these two ids, so a change here
    // must be made there too. A brief with two linked files from this helper would hold the same
    // id twice.
    f.id = link ? q("1AbCdEfGhIjK") : q("m1/") + q(name);
    f.name = q(name);
    f.mimeType = q(type);
    if (link) f.link = Url(q(*link));
    f.messageId = q("m1");
    f.from = q("You");
    f.at = at;
    return f;
}

// The rows pair types that look alike but differ in origin: a CSV and a Google Sheet share the
// "tablecells" icon, yet their kind and help differ. In these rows a file with a link is said to
// open in Google Drive, and one without a link to open its email in Gmail. The drawing shows that
// a type can have the document icon and still be called plain "File".
TEST(ThreadBriefView, FileIconsKindsAndHelp) {
    struct Case {
        ThreadFile file;
        const char* icon;
        const char* kind;
        const char* help;
    } cases[] = {
        {briefFile("a.pdf", "application/pdf"), "paperclip", "PDF", "Open the email it came with in Gmail"},
        {briefFile("Plan", "application/vnd.google-apps.document",
                   "https://docs.google.com/document/d/1AbCdEfGhIjK"),
         "doc.text", "Google Doc", "Open it in Google Drive"},
        {briefFile("Sketch", "application/vnd.google-apps.drawing",
                   "https://docs.google.com/drawings/d/1AbCdEfGhIjK"),
         "doc.text", "File", "Open it in Google Drive"},
        {briefFile("a.csv", "text/csv"), "tablecells", "Spreadsheet", "Open the email it came with in Gmail"},
        {briefFile("Sheet", "application/vnd.google-apps.spreadsheet",
                   "https://docs.google.com/spreadsheets/d/x"),
         "tablecells", "Google Sheet", "Open it in Google Drive"},
        {briefFile("a.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"),
         "rectangle.on.rectangle", "Slides", "Open the email it came with in Gmail"},
        {briefFile("Team", "application/vnd.google-apps.folder", "https://drive.google.com/drive/folders/x"),
         "folder", "Drive folder", "Open it in Google Drive"},
        {briefFile("p.png", "image/png"), "photo", "Image", "Open the email it came with in Gmail"},
        {briefFile("a.zip", "application/zip"), "paperclip", "File", "Open the email it came with in Gmail"},
    };
    for (const Case& c : cases) {
        // The icon and help are worked out from the whole file, while the kind is worked out from
        // the MIME type alone.
        EXPECT_EQ(triage::fileIcon(c.file), q(c.icon)) << test::str(c.file.name);
        EXPECT_EQ(triage::fileKindShown(c.file.mimeType), q(c.kind)) << test::str(c.file.name);
        EXPECT_EQ(triage::fileHelp(c.file), q(c.help)) << test::str(c.file.name);
    }
    // These checks pick rows by position: 2 is the linked drawing, 0 the PDF attachment and 1 the
    // linked document. A new row has to go after them, or the indexes must change with it. The
    // kind is spoken in lower case, so "File" becomes "file".
    EXPECT_EQ(triage::fileSpokenName(cases[2].file), q("Sketch, file, from You"));
    EXPECT_EQ(triage::fileSpokenHint(cases[0].file), q("Opens its email in Gmail"));
    EXPECT_EQ(triage::fileSpokenHint(cases[1].file), q("Opens it in Google Drive"));
}

// The age is told by how far back the file lies, counted from Wednesday December 16. One day back
// gives "Yesterday", four days back is December 12 and gives its weekday "Sat", and nine days back
// gives the date "Dec 7", since a weekday that old would be ambiguous.
TEST(ThreadBriefView, FileLineTellsKindSenderAndAge) {
    // A fixed calendar keeps the day boundaries in UTC, so "Yesterday" means the same on any
    // machine.
    const Calendar utc{QTimeZone(QByteArrayLiteral("UTC"))};
    struct Case {
        const char* name;
        Timestamp at;
        const char* line;
    } cases[] = {
        {"yesterday", kViewNow - 86400, "PDF · You, Yesterday"},
        {"four days ago", kViewNow - 4 * 86400, "PDF · You, Sat"},
        {"nine days ago", kViewNow - 9 * 86400, "PDF · You, Dec 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::fileLine(briefFile("a.pdf", "application/pdf", std::nullopt, c.at), kViewNow, utc,
                                   kViewLocale),
                  q(c.line))
            << c.name;
    // Today: the time of day.
    const QString today = triage::fileLine(
        briefFile("a.pdf", "application/pdf", std::nullopt, kViewNow - 3600), kViewNow, utc, kViewLocale);
    // One hour before 15:00 is 14:00, shown as 2:00 on the 12-hour clock. Just the start is
    // compared, so the test does not depend on which space or mark the locale data puts after the
    // digits.
    EXPECT_TRUE(today.startsWith(q("PDF · You, 2:00"))) << test::str(today);
}

// The flag is the plain form, which has no headings at all: both functions then return an empty
// string, whatever the count. Otherwise the files' heading follows the count, singular for 1 and
// plural for 2.
TEST(ThreadBriefView, HeadingsByFormAndCount) {
    EXPECT_EQ(triage::factsHeading(false), q("Key facts"));
    EXPECT_EQ(triage::filesHeading(1, false), q("File in this thread"));
    EXPECT_EQ(triage::filesHeading(2, false), q("Files in this thread"));
    EXPECT_EQ(triage::factsHeading(true), q(""));
    EXPECT_EQ(triage::filesHeading(1, true), q(""));
}

// A model with one open Gmail entry "gmail:t1" on message "m2" of the
// account me@acme.example, recording the links it opens.
struct ViewWorld {
    // The clock is set first, so the entry and account are stored at a known time. The link hook
    // captures this object, so a ViewWorld must stay where it was made and not be copied or moved.
    ViewWorld() {
        test::setNow(model, kViewNow);
        Loop entry = test::loop(q("gmail:t1"));
        GmailRef ref;
        ref.threadId = q("t1");
        ref.messageId = q("m2");
        ref.account = q("me@acme.example");
        // The entry's message is "m2". A brief counts as current when it names this same message,
        // which is why the tests below build theirs on "m2" and use "m1" for an outdated one.
        entry.gmail = ref;
        coreState(model).setLoops({entry});
        sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@acme.example"))});
        openWebLink(model) = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
    }
    // Stores the brief under the entry's id, replacing an earlier one. Going through
    // mutateThreadBriefs matters: views that already exist pick up the change from it.
    void setBrief(const ThreadBrief& brief) {
        sourcesState(model).mutateThreadBriefs([&](ThreadBriefs& b) { b.briefs[q("gmail:t1")] = brief; });
    }
    // The reference below is bound to this owner, so the owner has to be declared first.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    QStringList opened;
};

// A brief is shown when it belongs to the entry's current message and has at least one fact or
// file. An empty fact list counts as no facts, and a brief of an older message yields nothing even
// though it holds a fact. The plain form changes the headings but not the parts shown.
TEST(ThreadBriefView, WhatTheViewShows) {
    test::ScopedTimeZone zone("UTC");
    struct Case {
        const char* name;
        ThreadBrief brief;
        bool plain;
        bool shown;
        int facts;
        int files;
        const char* filesHeading;
    } cases[] = {
        {"facts present but empty, no files", {q("m2"), 4, {}, TextList{}}, false, false, 0, 0, ""},
        {"a brief of an older message",
         {q("m1"), 4, {}, TextList{q("Kickoff on the 14th.")}},
         false,
         false,
         0,
         0,
         ""},
        {"one file, no facts",
         {q("m2"), 2, {briefFile("a.pdf", "application/pdf")}, std::nullopt},
         false,
         true,
         0,
         1,
         "File in this thread"},
        {"facts and two files",
         {q("m2"),
          6,
          {briefFile("a.pdf", "application/pdf"), briefFile("b.png", "image/png")},
          TextList{q("Fact one.")}},
         false,
         true,
         1,
         2,
         "Files in this thread"},
        {"plain form: no headings",
         {q("m2"),
          6,
          {briefFile("a.pdf", "application/pdf"), briefFile("b.png", "image/png")},
          TextList{q("Fact one.")}},
         true,
         true,
         1,
         2,
         ""},
    };
    for (const Case& c : cases) {
        // A new world per row keeps a brief stored by one row from reaching the next.
        ViewWorld w;
        w.setBrief(c.brief);
        ThreadBriefViewModel view(w.model, q("gmail:t1"), c.plain, 14.5);
        EXPECT_EQ(view.shown(), c.shown) << c.name;
        EXPECT_EQ(view.facts().size(), c.facts) << c.name;
        EXPECT_EQ(view.files().size(), c.files) << c.name;
        // The files' heading is compared just when there are files; the rows without any do not
        // fix what it would say.
        if (c.files > 0) {
            EXPECT_EQ(view.filesHeading(), q(c.filesHeading)) << c.name;
        }
        // The facts' heading depends on the form alone: it is there in the card form even for rows
        // without facts, so whoever lays it out has to look at the facts too.
        EXPECT_EQ(view.factsHeading().isEmpty(), c.plain) << c.name;
    }
}

// The last constructor argument is the text size around the view. The card form sets its facts
// smaller, 15 giving 13.5, while the plain form keeps the size it is given, 14.5, uses the softer
// ink and has no side inset.
TEST(ThreadBriefView, FactSizeAndInkByForm) {
    ViewWorld w;
    const ThreadBriefViewModel card(w.model, q("gmail:t1"), false, 15);
    const ThreadBriefViewModel panel(w.model, q("gmail:t1"), true, 14.5);
    EXPECT_EQ(card.factSize(), 13.5);
    // Read by name, as QML does. An unknown property would also read as false, so it is the true
    // result for the panel below that proves the name exists.
    EXPECT_FALSE(card.property("factInkSoft").toBool());
    EXPECT_EQ(panel.factSize(), 14.5);
    EXPECT_TRUE(panel.property("factInkSoft").toBool());
    EXPECT_EQ(card.wellSide(), 11);
    EXPECT_EQ(panel.wellSide(), 0);
}

// The view has two sources. A brief set on the view itself wins over the stored one, and clearing
// it with nullopt falls back to the stored brief, here with its two facts again.
TEST(ThreadBriefView, FollowsTheStoredBriefAndACallersOwn) {
    ViewWorld w;
    ThreadBriefViewModel view(w.model, q("gmail:t1"), true, 14.5);
    EXPECT_FALSE(view.shown());
    // Stored after the view was made, and read back with no event loop run in between, so the view
    // must update during the change itself.
    w.setBrief({q("m2"), 5, {}, TextList{q("Status: budget approved."), q("Kickoff on the 14th.")}});
    EXPECT_EQ(view.facts(), (QStringList{q("Status: budget approved."), q("Kickoff on the 14th.")}));
    view.setBrief(ThreadBrief{q("m2"), 5, {}, TextList{q("Kickoff on the 14th.")}});
    EXPECT_EQ(view.facts(), (QStringList{q("Kickoff on the 14th.")}));
    view.setBrief(std::nullopt);
    EXPECT_EQ(view.facts().size(), 2);
    // When the brief goes its last facts stay, unshown, for the view that
    // fades them out.
    sourcesState(w.model).mutateThreadBriefs([](ThreadBriefs& b) { b.briefs.clear(); });
    // Whether to show the view has to be asked of shown(); the facts being non-empty does not
    // answer it once a brief has gone.
    EXPECT_FALSE(view.shown());
    EXPECT_EQ(view.facts().size(), 2);
}

// An attachment opens the message it came with, "m1", not the entry's own "m2", in the account the
// entry belongs to. A sample entry answers with a toast instead of a link. An unknown id, or a
// file whose brief has gone, does nothing and says nothing.
TEST(ThreadBriefView, PressingAFileOpensIt) {
    const ThreadFile attachment = briefFile("a.pdf", "application/pdf");
    const ThreadFile linked = briefFile("Plan", "application/vnd.google-apps.document",
                                        "https://docs.google.com/document/d/1AbCdEfGhIjK/edit");
    struct Case {
        const char* name;
        const char* pressed;
        bool demo;
        QStringList opened;
        bool toast;
        bool briefGone = false;
    } cases[] = {
        {"an attachment opens its message in the entry's account",
         "m1/a.pdf",
         false,
         {q("https://mail.google.com/mail/u/?authuser=me@acme.example#all/m1")},
         false},
        {"a linked file opens its link",
         "1AbCdEfGhIjK",
         false,
         {q("https://docs.google.com/document/d/1AbCdEfGhIjK/edit")},
         false},
        {"a sample entry opens nothing", "1AbCdEfGhIjK", true, {}, true},
        {"an id the brief doesn't have", "m9/b.pdf", false, {}, false},
        {"a file of a brief that went", "1AbCdEfGhIjK", false, {}, false, true},
    };
    for (const Case& c : cases) {
        ViewWorld w;
        if (c.demo) changeLoop(w.model, q("gmail:t1"), [](Loop& l) { l.isDemo = true; });
        w.setBrief({q("m2"), 3, {attachment, linked}, std::nullopt});
        ThreadBriefViewModel view(w.model, q("gmail:t1"), false, 15);
        // Cleared after the view was made, so the view has already had the file when the press
        // arrives, as when a user presses a row that is fading out.
        if (c.briefGone) sourcesState(w.model).mutateThreadBriefs([](ThreadBriefs& b) { b.briefs.clear(); });
        view.open(q(c.pressed));
        EXPECT_EQ(w.opened, c.opened) << c.name;
        // This has to stop the test on a mismatch, because the toast is dereferenced just below.
        ASSERT_EQ(coreState(w.model).toast().has_value(), c.toast) << c.name;
        if (c.toast) {
            EXPECT_EQ(coreState(w.model).toast()->text, q("Sample only. There's nothing real to open."))
                << c.name;
        }
    }
}

// Every Text item under `item`, by what it shows.
QHash<QString, QQuickItem*> textsUnder(QQuickItem* item) {
    // Walks the descendants, not the item itself, which must not be null. Items are keyed by their
    // text, so of two showing the same text one is kept. The pointers are valid as long as the
    // item tree lives.
    QHash<QString, QQuickItem*> texts;
    for (QQuickItem* child : item->childItems()) {
        // A prefix match, because QML types get a generated suffix on the class name. It also
        // takes in QQuickTextEdit and QQuickTextInput, and the markup test below needs the former.
        if (QLatin1String(child->metaObject()->className()).startsWith(QLatin1String("QQuickText")))
            texts.insert(child->property("text").toString(), child);
        texts.insert(textsUnder(child));
    }
    return texts;
}

// A long file name gives way, cut in its middle, so that the file's kind,
// sender and age beside it stay whole; a short name is not cut.
TEST(ThreadBriefView, ALongFileNameLeavesItsLineWhole) {
    ViewWorld w;
    const char* longName = "Hiring plan and the very long name of a spreadsheet for the spring.xlsx";
    w.setBrief({q("m2"), 4, {briefFile(longName, "application/pdf"), briefFile("a.pdf", "application/pdf")}, {}});

    QQmlEngine engine;
    engine.addImportPath(q("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) { warnings += list; });
    // The engine is the parent and deletes the view model. It is declared after the world, so it
    // goes first and the view model never outlives its model.
    auto* brief = new ThreadBriefViewModel(w.model, q("gmail:t1"), false, 14.5, &engine);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_EQ(brief->files().size(), 2);
    for (const QVariant& file : brief->files()) {
        const QVariantMap shown = file.toMap();
        SCOPED_TRACE(test::str(shown.value(q("name")).toString()));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brenvix\nFileRow { width: 360 }", QUrl(q("qrc:/test/Row.qml")));
        // The row gets its brief and file at creation, so its bindings do not first run without
        // them and add warnings, which fail the test at the end.
        const std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{q("brief"), QVariant::fromValue(brief)}, {q("file"), shown}}));
        ASSERT_TRUE(made) << test::str(component.errorString());
        const QHash<QString, QQuickItem*> texts = textsUnder(qobject_cast<QQuickItem*>(made.get()));
        QQuickItem* name = texts.value(shown.value(q("name")).toString());
        QQuickItem* line = texts.value(shown.value(q("line")).toString());
        ASSERT_TRUE(name && line);
        // Both checks are needed: "truncated" tells of text that was elided, while the width check
        // also catches a line squeezed below its natural width without eliding.
        EXPECT_FALSE(line->property("truncated").toBool());
        EXPECT_GE(line->width(), line->implicitWidth());
        EXPECT_EQ(name->property("truncated").toBool(), shown.value(q("name")).toString() == q(longName));
    }
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << test::str(warning.toString());
}

// A fact or file name holding an image tag is shown as text in both forms:
// nothing is fetched, even by an engine that may reach the network.
TEST(ThreadBriefView, MarkupInFactsAndNamesLoadsNothing) {
    // The image tag points at this local server, so a fetch by either form would leave a request
    // behind to be counted at the end.
    test::FakeHttpServer server;
    const QString image = q("<img src=\"%1\">").arg(server.url(q("/x")).toString());
    ViewWorld w;
    ThreadFile named = briefFile("a.pdf", "application/pdf");
    // The tag is put in the file's name as well as in the fact, since they are drawn by different
    // items.
    named.name = image;
    w.setBrief({q("m2"), 4, {named}, TextList{image + q(" was said.")}});

    QQmlEngine engine;
    engine.addImportPath(q("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) { warnings += list; });
    for (const bool plain : {false, true}) {
        auto* brief = new ThreadBriefViewModel(w.model, q("gmail:t1"), plain, 14.5, &engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Brenvix\nThreadBriefView { width: 400 }",
                          QUrl(q("qrc:/test/Brief.qml")));
        const std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{q("brief"), QVariant::fromValue(brief)}}));
        ASSERT_TRUE(view) << test::str(component.errorString());
        EXPECT_GT(view->property("implicitHeight").toDouble(), 0);
        // Images load asynchronously, so the event loop gets 20 turns of at most 10 ms each;
        // without them a request could still be pending when the server is asked.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The fact's lines stand 1.5 points apart.
        QQuickItem* fact = textsUnder(qobject_cast<QQuickItem*>(view.get())).value(image + q(" was said."));
        ASSERT_TRUE(fact);
        // The textDocument property belongs to TextEdit, so the fact has to stay one for its line
        // spacing to be read.
        const auto* document = qvariant_cast<QQuickTextDocument*>(fact->property("textDocument"));
        ASSERT_TRUE(document && document->textDocument());
        const QTextBlockFormat format = document->textDocument()->firstBlock().blockFormat();
        EXPECT_EQ(format.lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
        EXPECT_EQ(format.lineHeight(), ThreadBriefViewModel::factLineSpacing);
    }
    EXPECT_TRUE(server.requests().empty());
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << test::str(warning.toString());
}

} // namespace
} // namespace brx
