// The update delegate: the null updater of this platform, and the announcing
// and clearing of a version found in the background, against a recording
// notifier.

#include "ui/AppUpdater.h"
#include "ui/Notifier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

// With no platform updater behind it, the delegate reports that it can't check. Asking it to check
// anyway must leave no ready version behind.
TEST(AppUpdater, TheNullUpdaterNeverChecks) {
    AppUpdater updater;
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates(); // nothing to start
    EXPECT_FALSE(updater.readyVersion());
}

TEST(AppUpdater, AVersionFoundInTheBackgroundIsAnnouncedAndCleared) {
    struct Case {
        const char* name;
        bool updaterShowsIt, userStarted, withNotifier, inMeeting;
        std::optional<QString> ready;
        std::optional<Notifier::Weight> posted;
    };
    // Either of the first two flags is enough on its own to drop the version, so neither a ready
    // version nor a notice follows. In the other three rows the version is kept: a meeting only
    // lowers the weight from needsYou to news, and without a notifier nothing is posted though the
    // version is still remembered.
    const std::vector<Case> cases = {
        {"user started", false, true, true, false, std::nullopt, std::nullopt},
        {"updater shows it", true, false, true, false, std::nullopt, std::nullopt},
        {"background", false, false, true, false, "1.4", Notifier::Weight::needsYou},
        {"in a meeting", false, false, true, true, "1.4", Notifier::Weight::news},
        {"before the model started", false, false, false, false, "1.4", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto notifier = std::make_shared<Notifier>();
        std::vector<Notifier::Notification> posts;
        // The hook takes the place of the real delivery and records into this row's own vector, so
        // the counts below start from zero.
        notifier->deliver = [&](const Notifier::Notification& n) { posts.push_back(n); };
        notifier->inMeeting = [&] { return c.inMeeting; };
        AppUpdater updater;
        if (c.withNotifier) updater.setNotifier(notifier);
        QSignalSpy changed(&updater, &AppUpdater::readyVersionChanged);

        updater.announceReady(c.updaterShowsIt, c.userStarted, QStringLiteral("1.4"));
        EXPECT_EQ(updater.readyVersion(), c.ready);
        // An ASSERT, because posts[0] below would read past the end of an empty vector.
        ASSERT_EQ(posts.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(posts[0].identifier, "brenvix-update");
            EXPECT_EQ(posts[0].title, "Brenvix 1.4 is ready");
            EXPECT_EQ(posts[0].body, "Click to see what's new and update. It takes a few seconds.");
            EXPECT_EQ(posts[0].weight, *c.posted);
            EXPECT_FALSE(posts[0].kind);
            EXPECT_FALSE(posts[0].link);
        }
        // Clearing runs in the dropped rows too, where there is nothing to remove and so nothing
        // to signal.
        updater.clearReady();
        EXPECT_FALSE(updater.readyVersion());
        // Observers hear of a version coming and going, never of a no-op.
        EXPECT_EQ(changed.count(), c.ready ? 2 : 0);
    }
}

TEST(AppUpdater, ALaterVersionReplacesTheEarlierNotice) {
    auto notifier = std::make_shared<Notifier>();
    std::vector<QString> posted;
    notifier->deliver = [&](const Notifier::Notification& n) {
        posted.push_back(n.identifier + " " + n.title);
    };
    AppUpdater updater;
    updater.setNotifier(notifier);
    updater.announceReady(false, false, QStringLiteral("1.9"));
    // No clearReady is needed in between. Both notices reach deliver under one identifier, which
    // ties the later to the earlier.
    updater.announceReady(false, false, QStringLiteral("2.0"));
    EXPECT_EQ(updater.readyVersion(), "2.0");
    EXPECT_EQ(posted, (std::vector<QString>{"brenvix-update Brenvix 1.9 is ready",
                                            "brenvix-update Brenvix 2.0 is ready"}));
}

// Each missing part becomes its own question mark, so a known version keeps its text when the part
// in brackets is absent.
TEST(AppUpdater, VersionText) {
    EXPECT_EQ(AppUpdater::versionText(QStringLiteral("1.4"), QStringLiteral("142")), "1.4 (142)");
    EXPECT_EQ(AppUpdater::versionText(QStringLiteral("3.1"), std::nullopt), "3.1 (?)");
    EXPECT_EQ(AppUpdater::versionText(std::nullopt, std::nullopt), "? (?)");
}

} // namespace
} // namespace brx
