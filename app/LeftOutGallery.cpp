// The gallery's pictures of the left-out line: nothing left out (drawn as
// nothing, and with the clear list's lead), a closed line, the line open
// with 8 entries (no show-all button) and with 9 (the first 8, then all),
// a line with a lead, and entries whose sender and subject carry markup and
// a remote picture, which must show as plain text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "day/LeftOutLine.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/LeftOut.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <optional>
#include <vector>

namespace leftoutgallery {

using brx::LeftOut;

// Used both for the mail entries and for the signed-in account in lineModel, so the entries belong
// to an account the model knows. It stands above leftOutCases because file-scope objects in one
// file are initialised in the order they are written.
const QString kGalleryAccount = QStringLiteral("me@firm.example");

// Ten in the morning: the window runs from last night's wind-down time.
brx::Timestamp galleryNow() {
    // The time is ten o'clock in the machine's own zone, so a clock time shown in local time reads
    // the same wherever the pictures are made, although the instant differs.
    const QDateTime at(QDate(2026, 3, 4), QTime(10, 0), QTimeZone::systemTimeZone());
    return brx::Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}

LeftOut mailEntry(int n, LeftOut::Reason reason, const QString& from, const QString& subject,
                  std::optional<QString> detail = std::nullopt) {
    LeftOut e;
    e.id = QStringLiteral("m%1").arg(n);
    e.threadId = QStringLiteral("t%1").arg(n);
    e.account = kGalleryAccount;
    e.from = from;
    e.email = QStringLiteral("sender%1@vendor.example").arg(n);
    e.subject = subject;
    e.at = galleryNow() - 600.0 * (n + 1);
    e.reason = reason;
    e.detail = std::move(detail);
    return e;
}

// The entry's id and the reference's `ts` are built from the same number and must stay in step: 0
// gives slack:C1:170000000.000100 and 170000000.000100. The time `at` does not come from that
// number; it follows the rule of mailEntry, so 0 is 9:50.
LeftOut slackEntry(int n) {
    LeftOut e;
    e.id = QStringLiteral("slack:C1:17000000%1.000100").arg(n);
    e.threadId = e.id;
    e.account = QStringLiteral("slack");
    e.from = QStringLiteral("Priya Raman");
    e.subject = QStringLiteral("Thanks, the deploy went fine");
    e.at = galleryNow() - 600.0 * (n + 1);
    e.reason = LeftOut::Reason::noReply;
    e.detail = QStringLiteral("in #releases");
    brx::SlackRef ref;
    ref.channel = QStringLiteral("C1");
    ref.ts = QStringLiteral("17000000%1.000100").arg(n);
    ref.place = QStringLiteral("in #releases");
    e.slack = ref;
    e.text = e.subject;
    e.slackChannelType = QStringLiteral("channel");
    return e;
}

// Nine entries of every reason; the first `count` of them are left out.
std::vector<LeftOut> entries(int count) {
    // Numbers 0 to 8 are each used once, which keeps the ids distinct and the list in order from
    // newest (9:50) to oldest (8:30). Among the first eight are one entry without a sender, one
    // without a subject and one whose subject is too long for its line, so the eight-row pictures
    // show these too.
    const std::vector<LeftOut> all{
        slackEntry(0),
        mailEntry(1, LeftOut::Reason::noReply, QStringLiteral("Dana Whitfield"), QStringLiteral("Re: Offsite dates"),
                  QStringLiteral("Gmail filed it under Updates")),
        mailEntry(2, LeftOut::Reason::bulk, QStringLiteral("The Weekly Roundup"),
                  QStringLiteral("Ten things to read this week, and a very long subject that has to be cut short"),
                  QStringLiteral("ends with an unsubscribe link")),
        mailEntry(3, LeftOut::Reason::bulk, QStringLiteral("Conference team"), QStringLiteral("Early-bird tickets"),
                  QStringLiteral("sent as bulk mail")),
        mailEntry(4, LeftOut::Reason::automated, QString(), QStringLiteral("Your build passed"),
                  QStringLiteral("from an automated address")),
        mailEntry(5, LeftOut::Reason::automated, QStringLiteral("Calendar"), QString(),
                  QStringLiteral("sent automatically")),
        mailEntry(6, LeftOut::Reason::automated, QStringLiteral("Billing"), QStringLiteral("Receipt for March"),
                  QStringLiteral("Gmail filed it under Updates · replies go to a no-reply address")),
        mailEntry(7, LeftOut::Reason::muted, QStringLiteral("Jordan Pike"), QStringLiteral("Quick favour"),
                  QStringLiteral("never from jordan@pike.example")),
        mailEntry(8, LeftOut::Reason::muted, QStringLiteral("Sales at Acme"), QStringLiteral("Let's talk pricing"),
                  QStringLiteral("never from acme.example")),
    };
    // `count` must be from 0 to 9, as the end iterator is not checked. 0 gives an empty list.
    return {all.begin(), all.begin() + count};
}

// Markup in a sender and a subject, with a picture on a local address that
// nothing serves: it must show as its text and load nothing.
std::vector<LeftOut> hostileEntries() {
    // The detail holds a tag as well, so all three texts of the entry carry markup. The &amp; has
    // to appear as those five characters.
    LeftOut a = mailEntry(1, LeftOut::Reason::noReply, QStringLiteral("<b>Eve</b> <img src=\"http://127.0.0.1:9/e.png\">"),
                          QStringLiteral("<img src=\"http://127.0.0.1:9/s.png\"> <i>Invoice</i> &amp; more"),
                          QStringLiteral("<a href=\"https://x.example\">link</a>"));
    // Markdown marks in place of HTML tags, on an entry with no detail.
    LeftOut b = mailEntry(2, LeftOut::Reason::bulk, QStringLiteral("News"), QStringLiteral("**Not bold** _nor italic_"));
    return {a, b};
}

// Sets up the clock, preferences, account and entries before it makes the line's model, and only
// then sets the lead and the open state.
brx::triage::LeftOutLineModel* lineModel(QObject& owner, const std::vector<LeftOut>& items, const QString& lead,
                                         bool open, bool showingAll) {
    auto* model = brx::newModel(&owner);
    const brx::Timestamp now = galleryNow();
    // Both clocks get the moment the entries' ages are counted from.
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    // With a wind-down at 18:00 the window is the 16 hours up to ten in the morning. The oldest
    // entry is 90 minutes old and so falls well inside it.
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.shutdownHour = 18;
        p.shutdownMinute = 0;
        p.slackWorkspace = QStringLiteral("T1");
    });
    brx::GoogleAccount account;
    account.email = kGalleryAccount;
    sourcesState(*model).setGoogleAccounts({account});
    sourcesState(*model).setLeftOut(items);
    auto* line = new brx::triage::LeftOutLineModel(*model, &owner);
    line->setLead(lead);
    // toggle() switches the state and does not set it, so this relies on a new line being closed.
    // Showing all comes after opening.
    if (open)
        line->toggle();
    if (showingAll)
        line->toggleShowAll();
    return line;
}

// `items` is called inside the fixture, so the entries are built when the picture is made. `lead`
// is kept there as a bare pointer and must therefore outlive this call; the string literals passed
// below do.
ComponentCase lineCase(const char* state, std::function<std::vector<LeftOut>()> items, const char* lead, bool open,
                       bool showingAll, int height, const char* emptyBecause = "") {
    // This case names a type and leaves the QML text empty, so the map's key "line" must be a
    // property of LeftOutLine itself. The two empty values before the last are the source and the
    // reason for faint text.
    return {QStringLiteral("LeftOutLine"), QString::fromLatin1(state), QStringLiteral("LeftOutLine"),
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("line"),
                                    QVariant::fromValue(lineModel(owner, items(), QString::fromUtf8(lead), open,
                                                                  showingAll))}};
            },
            QSize(552, height), {}, {}, QString::fromUtf8(emptyBecause)};
}

const GalleryCases leftOutCases{[] {
    // Only "none" draws nothing, so only it gives a reason for an empty picture. The heights are
    // chosen by hand for the rows shown. "eight-open" and "nine-open" both list eight rows, but
    // the second is 40 higher and also has the show-all button.
    return std::vector<ComponentCase>{
        lineCase("none", [] { return entries(0); }, "", false, false, 60, "nothing was left out, and no lead"),
        lineCase("none-lead", [] { return entries(0); }, "Nothing needed you since last night", false, false, 60),
        lineCase("closed", [] { return entries(5); }, "", false, false, 60),
        lineCase("lead-closed", [] { return entries(5); }, "Checked 9:41 AM · 2 needed you since last night", false,
                 false, 60),
        lineCase("eight-open", [] { return entries(8); }, "", true, false, 660),
        lineCase("nine-open", [] { return entries(9); }, "", true, false, 700),
        lineCase("nine-all", [] { return entries(9); }, "", true, true, 780),
        lineCase("markup", hostileEntries, "", true, false, 220),
    };
}};

} // namespace leftoutgallery
