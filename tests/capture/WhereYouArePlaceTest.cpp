// The place in front: the application and page-title tables, the item a
// page shows, and the change detection of the tab reading.

#include "capture/WhereYouArePlace.h"

#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>

namespace brx::windows::where_you_are_place_test {
namespace {

using Source = Loop::Source;
// Nowhere is a value of its own, so an id or title that matches nothing is compared in the tables
// like any other result.
const PlaceInFront kNowhere = PlaceInFront::nowhere();
const PlaceInFront kMeeting = PlaceInFront::meeting();
PlaceInFront at(Source s) { return PlaceInFront::at(s); }

// Each application id is checked for its place and for being a browser. A browser id gives nowhere
// by itself; what a page belongs to comes from its title through placeForPage, which the second
// table covers.
TEST(PlaceInFront, ApplicationsAndPagesGiveTheirPlaces) {
    struct App {
        const char* id;
        PlaceInFront place;
        bool browser;
    };
    // Ids match by more than their exact text: com.slack.Slack, Thunderbird and firefox-esr give
    // the same answers as slack, thunderbird and firefox would. The org.gnome. prefix decides
    // nothing alone, since Evolution, Calendar and Console each give a different place.
    for (const App& a : {App{"Slack", at(Source::slack), false}, App{"com.slack.Slack", at(Source::slack), false},
                         App{"thunderbird", at(Source::gmail), false}, App{"org.gnome.Calendar", at(Source::calendar), false},
                         App{"zoom", kMeeting, false}, App{"teams-for-linux", kMeeting, false},
                         App{"firefox", kNowhere, true}, App{"google-chrome", kNowhere, true},
                         App{"Gnome-terminal", kNowhere, false},
                         // desktop ids, flatpak ids and classes of other cases
                         App{"org.gnome.Evolution", at(Source::gmail), false},
                         App{"org.kde.kmail2", at(Source::gmail), false},
                         App{"Thunderbird", at(Source::gmail), false},
                         App{"us.zoom.Zoom", kMeeting, false},
                         App{"GitHub Desktop", at(Source::github), false},
                         App{"com.granola.app", at(Source::granola), false},
                         App{"linear", at(Source::linear), false},
                         App{"firefox-esr", kNowhere, true},
                         App{"org.mozilla.firefox", kNowhere, true},
                         App{"Google-chrome", kNowhere, true},
                         App{"org.gnome.Console", kNowhere, false}}) {
        EXPECT_EQ(placeForApp(QString::fromUtf8(a.id)), a.place) << a.id;
        EXPECT_EQ(isBrowser(QString::fromUtf8(a.id)), a.browser) << a.id;
    }
    struct Page {
        const char* title;
        PlaceInFront place;
    };
    // A browser's name may follow the site's after a hyphen or an em dash, or be missing. Gmail
    // counts near the end of a title but not at its start, so "Gmail is down again - Hacker News"
    // is nowhere, while Google Calendar and Meet do count at the start. The pull request row never
    // says GitHub and is known by its shape.
    for (const Page& p : {
             Page{"Budget Q3 - ana@example.com - Gmail \u2014 Mozilla Firefox", at(Source::gmail)},
             Page{"Inbox (3) - ana@example.com - Gmail - Google Chrome", at(Source::gmail)},
             Page{"Google Calendar - Week of June 8, 2026 - Chromium", at(Source::calendar)},
             Page{"Meet - abc-defg-hij - Google Chrome", kMeeting},
             Page{"general (Channel) - Acme - Slack \u2014 Mozilla Firefox", at(Source::slack)},
             Page{"Fix the parser by ana \u00B7 Pull Request #7 \u00B7 acme/widgets \u2014 Mozilla Firefox", at(Source::github)},
             Page{"acme/widgets: Widgets for all \u00B7 GitHub", at(Source::github)},
             Page{"ENG-12 Ship the beta - Linear", at(Source::linear)},
             Page{"Gmail is down again - Hacker News \u2014 Mozilla Firefox", kNowhere},
             Page{"", kNowhere},
         }) {
        // The titles hold em dashes and middle dots, which take several bytes each, so they must
        // be read as UTF-8 to come out as single characters.
        EXPECT_EQ(placeForPage(QString::fromUtf8(p.title)), p.place) << p.title;
    }
}

// An item is given only when exactly one fits the title; no match and two matches both end in
// nullopt. Mail is matched by its subject, GitHub pages by the repository and number in the item's
// link.
TEST(PlaceInFront, APageShowsTheOneItemItsTitleNames) {
    Loop budget = test::loop(QStringLiteral("budget"));
    budget.gmail = GmailRef{};
    // Stacked prefixes in either case must fall away here: this subject and the title's "Budget
    // Q3" both come down to the key "budget q3".
    budget.gmail->subject = QStringLiteral("Re: RE: Budget Q3");
    Loop lunch = test::loop(QStringLiteral("lunch"));
    lunch.gmail = GmailRef{};
    lunch.gmail->subject = QStringLiteral("Lunch");
    // The copy gets its own id and a subject that differs from "Lunch" only by prefix and case, so
    // both items share one key and neither may be chosen.
    Loop lunch2 = lunch;
    lunch2.id = QStringLiteral("lunch2");
    lunch2.gmail->subject = QStringLiteral("fwd: lunch");
    Loop pull = test::loop(QStringLiteral("pull"), Loop::Kind::review, Source::github);
    // The link runs on to /files after the number, and the page of pull request 7 must still find
    // it.
    pull.link = Url(QStringLiteral("https://github.com/acme/widgets/pull/7/files"));
    Loop issue = test::loop(QStringLiteral("issue"), Loop::Kind::question, Source::github);
    // The host is written in mixed case, which must not keep the link from counting as GitHub.
    issue.link = Url(QStringLiteral("https://GitHub.com/acme/widgets/issues/9"));
    const std::vector<Loop> items = {budget, lunch, lunch2, pull, issue};

    struct Case {
        const char* title;
        std::optional<QString> id;
    };
    // Numbers and repository names must fit exactly. "#07" does not stand for 7, "#8" has no item,
    // and a repository path with ".." in it finds nothing, although acme/widgets and 7 are both
    // there.
    for (const Case& c : {
             Case{"Budget Q3 - ana@example.com - Gmail \u2014 Mozilla Firefox", QStringLiteral("budget")},
             Case{"Lunch - ana@example.com - Gmail", std::nullopt},      // two items fit
             Case{"Budget Q3 - Gmail", std::nullopt},                    // no account part
             Case{"Budget Q3 - news - Gmail", std::nullopt},             // no address in it
             Case{"Fix it \u00B7 Pull Request #7 \u00B7 acme/widgets", QStringLiteral("pull")},
             Case{"Crash \u00B7 Issue #9 \u00B7 acme/widgets \u00B7 GitHub", QStringLiteral("issue")},
             Case{"Fix it \u00B7 Pull Request #8 \u00B7 acme/widgets", std::nullopt},
             Case{"Fix it \u00B7 Pull Request #07 \u00B7 acme/widgets", std::nullopt},
             Case{"Fix it \u00B7 Pull Request #7 \u00B7 acme/../widgets", std::nullopt},
             Case{"general (Channel) - Acme - Slack", std::nullopt},
         }) {
        const std::optional<Loop> found = itemOnPage(QString::fromUtf8(c.title), items);
        // Only ids are compared, and wrapping the found id in an optional lets a miss be checked
        // against nullopt in the same line.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.id) << c.title;
    }
    // Prefixes go one after another, with or without a space after the colon, and the rest is
    // trimmed and put in lower case.
    EXPECT_EQ(subjectKey(QStringLiteral("Re:Fwd: FW:  Budget Q3 ")), QStringLiteral("budget q3"));
}

// noteTab answers nullopt when there is nothing to tell, false when the place is new, and true
// when the place is the same but the item in it has changed.
TEST(PlaceInFront, RepeatedReadsOfOnePageStayQuiet) {
    const auto gmail = at(Source::gmail);
    struct Step {
        PlaceInFront place;
        std::optional<QString> item;
        bool opened;             // the user dealt with the panel before this read
        std::optional<bool> report;
    };
    // Counting from 0, step 3 changes the item just as step 2 does, but stays quiet because opened
    // is set. Step 4 is reported although opened is set, because the place itself is another one.
    const std::vector<Step> steps = {
        {gmail, QStringLiteral("t1"), false, false},       // first read
        {gmail, QStringLiteral("t1"), false, std::nullopt}, // the same thread again
        {gmail, std::nullopt, false, true},                 // back to the inbox: drawn in
        {gmail, QStringLiteral("t2"), true, std::nullopt},  // after opening, moves inside stay quiet
        {at(Source::slack), std::nullopt, true, false},     // another site
        {kNowhere, std::nullopt, false, false},             // a page of no place
        {kNowhere, std::nullopt, false, std::nullopt},
    };
    // One state runs through the whole list, so each answer depends on the steps before it and the
    // rows cannot be reordered freely.
    FrontTabState state;
    int i = 0;
    for (const Step& s : steps) {
        if (s.opened) {
            // The loop sets opened but never clears it, which leaves the clearing to noteTab.
            state.opened = true;
        }
        EXPECT_EQ(noteTab(state, s.place, s.item), s.report) << "step " << i;
        // The item is remembered on quiet reads too. If step 3 did not store t2, a later read
        // would be compared with an item no longer in front.
        EXPECT_EQ(state.lastItemID, s.item);
        ++i;
    }
    // opened was last set just before step 4, so noteTab itself must have dropped it since.
    EXPECT_FALSE(state.opened);
}

} // namespace
} // namespace brx::windows::where_you_are_place_test
