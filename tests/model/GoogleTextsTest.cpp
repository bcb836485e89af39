/*
 * Checks the sentences shown for a failed Google sign-in and for removing a Google account. Each
 * table row is one call whose whole text is compared, so a change of wording has to be made here
 * as well.
 */
#include "model/GoogleTexts.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

using namespace brx;

namespace {

using brx::test::q;

} // namespace

TEST(GoogleTexts, SignInFailure) {
    using K = SignInFailure::Kind;
    // The first case ends with this address written out, so the two have to be changed together.
    const QString contact = q("invites@example.com");
    struct Case {
        const char* name;
        SignInFailure error;
        bool builtIn;
        const char* text;
    };
    // The invite text needs three things at once: a declined sign-in, the service "Google" and the
    // built-in client. Once the client or the service differs, the error's own message is shown. A
    // timeout has one fixed text, whatever service, message or client it comes with.
    const Case cases[] = {
        {"declined by Google under the built-in client",
         {K::signInDeclined, q("Google"), q("Declined.")},
         true,
         "Brenvix is invite-only for now. Ask for an invite at invites@example.com."},
        {"declined under the user's own client",
         {K::signInDeclined, q("Google"), q("Google declined.")},
         false,
         "Google declined."},
        {"declined by another service",
         {K::signInDeclined, q("Slack"), q("Slack declined.")},
         true,
         "Slack declined."},
        {"timed out, built-in client",
         {K::timedOut, q("x"), q("Timed out.")},
         true,
         "Google didn't finish signing in. Try again."},
        {"timed out, own client",
         {K::timedOut, q(""), q("Timed out.")},
         false,
         "Google didn't finish signing in. Try again."},
        {"anything else",
         {K::other, q("Google"), q("The network connection was lost.")},
         true,
         "The network connection was lost."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(googleSignInFailureText(c.error, c.builtIn, contact).toStdString(), c.text);
    }
}

TEST(GoogleTexts, AccountRemoval) {
    // The ending when no email card goes, whether or not meeting cards do. With an email card the
    // shorter `also` takes its place; that one starts with a space because it is added straight to
    // the sentence before.
    const std::string stops =
        "Brenvix stops reading this inbox and calendar, and removes its access at Google, on "
        "your other computers too. You can connect again anytime.";
    const std::string also = " Brenvix also removes its access at Google, on your other computers too.";
    struct Case {
        qint64 email, drafts, meetings;
        std::string text;
    };
    // Changed drafts are mentioned only inside the email sentences, and the meeting sentence
    // follows those. Each count picks its own singular or plural: 3, 1, 2 gives "3 email cards",
    // "the draft" and "2 meeting cards".
    const Case cases[] = {
        {0, 0, 0, stops},
        {0, 0, 1, "Its meeting card goes with it. " + stops},
        {0, 0, 12, "Its 12 meeting cards go with it. " + stops},
        {1, 0, 0,
         "Its email card goes with it. Connecting again brings it back if it's from the last few days." +
             also},
        {1, 1, 1,
         "Its email card goes with it. Connecting again brings it back if it's from the last few days, "
         "though the "
         "draft you changed starts over. Its meeting card goes with it." +
             also},
        {3, 1, 2,
         "Its 3 email cards go with it. Connecting again brings back those from the last few days, though "
         "the draft "
         "you changed starts over. Its 2 meeting cards go with it." +
             also},
        {4, 2, 0,
         "Its 4 email cards go with it. Connecting again brings back those from the last few days, though "
         "the "
         "drafts you changed start over." +
             also},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accountRemovalText(c.email, c.drafts, c.meetings).toStdString(), c.text)
            << c.email << "/" << c.drafts << "/" << c.meetings;
}
