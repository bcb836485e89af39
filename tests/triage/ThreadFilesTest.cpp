// The files of a thread: the Google addresses that are files, the links of a
// message, and the thread's files newest first, each once. Also the facts a
// brief drops because they say what the entry already says.

#include "triage/ThreadFiles.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Text.h"
#include "tests/triage/TriageMail.h"
#include "model/records/ThreadBrief.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using triagetest::mailAt;

const char* const kDoc = "application/vnd.google-apps.document";
const char* const kFolder = "application/vnd.google-apps.folder";
// A Drive file address does not tell what kind of file it leads to, so this general type is
// expected for it.
const char* const kOctet = "application/octet-stream";

// The address is taken apart by scheme, host and path. An account part such as /u/1/ may be
// present but must be a number, and a published deck has /d/e/ before its id. The host must match
// in full, so a longer host that merely starts with docs.google.com is refused, as is a Google
// address inside another site's query.
TEST(ThreadFiles, GoogleFileOfAnAddress) {
    struct Case {
        const char* address;
        const char* id; // nullptr: not a file
        const char* type;
    } cases[] = {
        {"https://docs.google.com/document/d/1AbCdEfGhIjK/edit", "1AbCdEfGhIjK", kDoc},
        {"http://docs.google.com/spreadsheets/u/1/d/1Sheet_Id-99/edit#gid=0", "1Sheet_Id-99",
         "application/vnd.google-apps.spreadsheet"},
        {"https://docs.google.com/presentation/d/e/2PACX-1vDeck/pub", "2PACX-1vDeck",
         "application/vnd.google-apps.presentation"},
        {"https://docs.google.com/forms/d/1FormIdXYZ12/viewform", "1FormIdXYZ12",
         "application/vnd.google-apps.form"},
        {"https://docs.google.com/drawings/d/1DrawIdXYZ1/edit", "1DrawIdXYZ1",
         "application/vnd.google-apps.drawing"},
        {"https://docs.google.com/document/u/1/d/1AbCdEfGhIjK", "1AbCdEfGhIjK", kDoc},
        {"https://drive.google.com/file/d/0BxFileIdAbc/view?usp=sharing", "0BxFileIdAbc", kOctet},
        {"https://drive.google.com/file/u/0/d/0BxFileIdAbc/view", "0BxFileIdAbc", kOctet},
        {"https://drive.google.com/open?id=0BxFileIdAbc", "0BxFileIdAbc", kOctet},
        {"https://drive.google.com/drive/folders/0BxFolderAbc", "0BxFolderAbc", kFolder},
        {"https://drive.google.com/drive/u/2/folders/0BxFolderAbc?usp=sharing", "0BxFolderAbc", kFolder},
        // Not files.
        {"https://docs.google.com/document/d/abcdefghi/edit", nullptr, nullptr}, // a 9-character id
        {"https://docs.google.com/document/u/x/d/1AbCdEfGhIjK", nullptr, nullptr},
        {"https://docs.google.com/videos/d/1AbCdEfGhIjK", nullptr, nullptr},
        {"https://docs.google.com.evil.example/document/d/1AbCdEfGhIjK", nullptr, nullptr},
        {"https://evil.example/?u=https://docs.google.com/document/d/1AbCdEfGhIjK", nullptr, nullptr},
        {"ftp://docs.google.com/document/d/1AbCdEfGhIjK", nullptr, nullptr},
        {"https://drive.google.com/drive/my-drive", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<triage::GoogleFileRef> file = triage::googleFile(q(c.address));
        // Rows without an id expect no file and end here, before the null id and type could be
        // turned into strings.
        if (!c.id) {
            EXPECT_FALSE(file) << c.address;
            continue;
        }
        // A missing file stops the whole test, because the next lines read through the optional.
        ASSERT_TRUE(file) << c.address;
        EXPECT_EQ(file->id, q(c.id)) << c.address;
        EXPECT_EQ(file->mimeType, q(c.type)) << c.address;
    }
}

// A label is a name unless it is empty, longer than 120 characters, an address or a stock phrase.
// Stock phrases are compared with the whole label in any case: "Click here" is refused, but "Here
// is the plan" passes although it begins with "Here".
TEST(ThreadFiles, LabelsThatReadAsNames) {
    struct Case {
        QString label;
        bool nameLike;
    } cases[] = {
        {q("Q3 plan"), true},
        {QString(120, u'a'), true},
        {QString(121, u'a'), false},
        {q(""), false},
        {q("Click here"), false},
        {q("OPEN IN DOCS"), false},
        {q("the deck"), false},
        {q("https://docs.google.com/document/d/1AbCdEfGhIjK"), false},
        {q("www.example.com/plan"), false},
        {q("Here is the plan"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::isNameLike(c.label), c.nameLike) << test::str(c.label);
}

// Links come from the rich text and from addresses written out in the plain text, and each file id
// is listed once. A label that reads as a name becomes the file's name; otherwise the kind of file
// does, "Google Doc" or "file". Escaped brackets belong to the label and do not end it.
TEST(ThreadFiles, LinkedFilesOfAMessage) {
    const QString doc = q("https://docs.google.com/document/d/1AbCdEfGhIjK/edit");
    const QString file = q("https://drive.google.com/file/d/0BxFileIdAbc/view");
    struct Case {
        const char* name;
        QString rich;
        QString body;
        std::vector<triage::LinkedFile> files;
    } cases[] = {
        {"a rich link written out again in the text is listed once, by its label",
         "See [Q3 plan](" + doc + ") today.",
         "See Q3 plan (" + doc + ") today.",
         {{q("1AbCdEfGhIjK"), q("Q3 plan"), q(kDoc), Url(doc)}}},
        {"a stock label gives the kind of file",
         "[Click here](" + doc + ")",
         {},
         {{q("1AbCdEfGhIjK"), q("Google Doc"), q(kDoc), Url(doc)}}},
        {"escapes are read",
         "[Q3\\_plan \\[draft\\]](" + doc + ")",
         {},
         {{q("1AbCdEfGhIjK"), q("Q3_plan [draft]"), q(kDoc), Url(doc)}}},
        {"a Drive file only in the plain text is named by its kind",
         {},
         "It is at " + file + ", thanks",
         {{q("0BxFileIdAbc"), q("file"), q(kOctet), Url(file + ",")}}},
        {"a written-out address stops at a bracket or quotation mark",
         {},
         "\"" + doc + "\" and <" + file + ">",
         {{q("1AbCdEfGhIjK"), q("Google Doc"), q(kDoc), Url(doc)},
          {q("0BxFileIdAbc"), q("file"), q(kOctet), Url(file)}}},
        {"other hosts are no files",
         "[Plan](https://example.com/document/d/1AbCdEfGhIjK)",
         "https://example.com/d/1AbCdEfGhIjK",
         {}},
        {"a label with markup stays text",
         "[<b>Plan</b> <img src=x.png>](" + doc + ")",
         {},
         {{q("1AbCdEfGhIjK"), q("<b>Plan</b> <img src=x.png>"), q(kDoc), Url(doc)}}},
    };
    for (const Case& c : cases) {
        EmailMessage m = mailAt("m1", "dana@acme.example", 0);
        // Both texts are replaced, so a row sees only the links it gives itself.
        m.richBody = c.rich;
        m.body = c.body;
        const std::vector<triage::LinkedFile> got = triage::linkedFiles(m);
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(got.size(), c.files.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].id, c.files[i].id) << c.name;
            EXPECT_EQ(got[i].name, c.files[i].name) << c.name;
            EXPECT_EQ(got[i].mimeType, c.files[i].mimeType) << c.name;
            EXPECT_EQ(got[i].link.text, c.files[i].link.text) << c.name;
        }
    }
}

// The type is PDF whatever the file is called, so a name such as Budget.xlsx is not matched by its
// type in these tests.
EmailMessage withAttachment(const char* id, const char* from, double minute, const char* file) {
    EmailMessage m = mailAt(id, from, minute);
    m.attachments.push_back(EmailAttachment{q(file), q("application/pdf"), std::nullopt});
    return m;
}

TEST(ThreadFiles, FilesOfAThreadNewestFirstEachOnce) {
    const TextSet own{q("me@firm.example")};
    // Eight messages with a file each: the six newest are kept.
    std::vector<EmailMessage> eight;
    // The index is also the minute, so m7 is the newest. Keeping six, newest first, leaves f7.pdf
    // down to f2.pdf.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "f" + std::to_string(i) + ".pdf";
        const std::string id = "m" + std::to_string(i);
        eight.push_back(withAttachment(id.c_str(), "dana@acme.example", i, name.c_str()));
    }
    const ThreadFileList kept = triage::threadFiles(eight, own);
    // Stops the test on a wrong size, since front and back may not be called on an empty list.
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept.front().name, q("f7.pdf"));
    EXPECT_EQ(kept.back().name, q("f2.pdf"));

    // The same name in another case is one file, from the newest message;
    // the user's own address in another case gives "You".
    EmailMessage first = withAttachment("m1", "Dana Whitfield", 0, "Budget.xlsx");
    // Replaces the sender given above, where the display name stood in the place of the address.
    first.from = EmailAddress{q("Dana Whitfield"), q("dana@acme.example")};
    const EmailMessage reply = withAttachment("m2", "ME@Firm.example", 30, "budget.XLSX");
    // The newer message is passed first here, while the other two lists are passed oldest first:
    // the order comes from the dates, not from the input.
    const ThreadFileList budget = triage::threadFiles({reply, first}, own);
    ASSERT_EQ(budget.size(), 1u);
    // An attachment's id is its message's id, a slash and the file name in the newest message's
    // spelling, not the older "Budget.xlsx".
    EXPECT_EQ(budget[0].id, q("m2/budget.XLSX"));
    EXPECT_EQ(budget[0].messageId, q("m2"));
    EXPECT_EQ(budget[0].from, q("You"));
    EXPECT_EQ(budget[0].at, reply.date);
    EXPECT_FALSE(budget[0].link);

    // Within a message attachments come before links; a file linked again
    // in an older message is listed once, from the newest; other senders
    // are named by first name.
    EmailMessage older = withAttachment("m3", "dana@acme.example", 0, "notes.pdf");
    older.from = EmailAddress{q("Dana Whitfield"), q("dana@acme.example")};
    // The label and the address differ from those in the newer message, which ends in /edit. Only
    // the file id is the same, so that is what must mark the two links as one file.
    older.richBody = q("[Plan](https://docs.google.com/document/d/1AbCdEfGhIjK)");
    EmailMessage newer = withAttachment("m4", "bo@acme.example", 60, "deck.pdf");
    newer.richBody = q("[Q3 plan](https://docs.google.com/document/d/1AbCdEfGhIjK/edit)");
    const ThreadFileList mixed = triage::threadFiles({older, newer}, own);
    // Two attachments and two links make four entries; the older link is dropped as a repeat,
    // which leaves three.
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed[0].name, q("deck.pdf"));
    EXPECT_EQ(mixed[1].name, q("Q3 plan"));
    EXPECT_EQ(mixed[1].messageId, q("m4"));
    EXPECT_EQ(mixed[1].from, q("Bo"));
    EXPECT_EQ(mixed[2].name, q("notes.pdf"));
    EXPECT_EQ(mixed[2].from, q("Dana"));
}

// Words are compared without case or punctuation, and the shared ones are measured against the
// side with fewer words. The extra "Status" therefore does no harm. Short and stop words do not
// count, so a sentence made only of them does not even repeat itself.
TEST(ThreadFiles, FactsThatRepeatATextAreDropped) {
    struct Case {
        const char* fact;
        const char* text;
        bool repeats;
    } cases[] = {
        {"Status: budget approved at 40k", "Budget approved at 40k", true},
        {"still open : who signs the lease", "Who signs the lease?", true},
        {"It is on at 5 for you", "It is on at 5 for you", false}, // only short and stop words
        {"Budget approved at 40k", "Hiring plan due Friday", false},
        // Seven of the ten words of the smaller side are shared: enough; six are not.
        {"alpha bravo charlie delta echo foxtrot golf hotel india juliet",
         "alpha bravo charlie delta echo foxtrot golf kilo lima mike november", true},
        {"alpha bravo charlie delta echo foxtrot golf hotel india juliet",
         "alpha bravo charlie delta echo foxtrot kilo lima mike november", false},
    };
    // In the row with seven shared words the fact has ten words and the text eleven. 7 of 10 is
    // enough, and 6 of 10 in the next row is not, so the limit lies above 0.6 and at or below 0.7.
    for (const Case& c : cases)
        EXPECT_EQ(triage::factRepeats(q(c.fact), q(c.text)), c.repeats) << c.fact << " / " << c.text;

    ThreadFile file{q("m1/a.pdf"), q("a.pdf"), q("application/pdf"), std::nullopt,
                    q("m1"),       q("You"),   Timestamp{0}};
    // The first fact repeats the entry's text and the second shares nothing with it, so exactly
    // one should go.
    const ThreadBrief brief{
        q("m1"), 5, {file}, TextList{q("Status: budget approved at 40k"), q("Kickoff moved to the 14th.")}};
    const ThreadBrief kept = triage::withoutFactsLike(brief, q("Budget approved at 40k"));
    EXPECT_EQ(kept.facts, (TextList{q("Kickoff moved to the 14th.")}));
    // Only the facts are filtered; the files and the message count pass through unchanged.
    EXPECT_EQ(kept.files, brief.files);
    EXPECT_EQ(kept.messages, 5);
    // A brief that has no list of facts must come back without one, not with an empty list.
    const ThreadBrief none{q("m1"), 2, {}, std::nullopt};
    EXPECT_FALSE(triage::withoutFactsLike(none, q("anything")).facts);
}

} // namespace
} // namespace brx
