// The "Bug reports" section: the picker's rows with a saved tracker that the
// choices lack, its help text, and choosing or clearing the tracker, which
// shows or hides the auto-start section.

#include "windows/FixSettings.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"

#include "tests/support/Async.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ServedModel.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {
namespace fix_settings {

// A Linear team that no test adds to the choices, so a row for it can come from nowhere but the
// saved preference. Its last field is the name the picker shows, as "Platform (Linear)".
const FixTracker kTeam{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Platform")};

// Ties the section's view model to a served model. The tests write to the model's sources, agents
// and preferences, then read the rows, help and chosen index back from the view, with no refresh
// call in between. The base is built before the view, so the model is there when the constructor
// hands it over.
struct Section : test::ServedModelWithSecrets {
    windows::FixSettingsModel view;
    Section() { view.setModel(model.get()); }
    QStringList labels() const {
        QStringList out;
        for (const QVariant& row : view.rows())
            out << row.toMap().value(QStringLiteral("label")).toString();
        return out;
    }
    QString help() const { return view.texts().value(QStringLiteral("help")).toString(); }
    // Writes the preference directly instead of going through choose(), which takes a row index
    // and so could not store a tracker that has no row.
    void save(std::optional<FixTracker> t) {
        coreState(*model).mutatePrefs([&](Preferences& p) { p.fixTracker = t; });
    }
};

TEST(FixSettings, WithNothingConnectedOnlyTheEmptyChoiceIsOffered) {
    Section s;
    EXPECT_EQ(s.labels(), QStringList{"Choose a repository or team"});
    EXPECT_TRUE(s.view.nothingConnected());
    EXPECT_FALSE(s.view.autoStart()->shown());
    EXPECT_EQ(s.help(), "Where File issue on a fix card files it. Nothing is filed until you click it.");
}

TEST(FixSettings, ASavedTrackerTheChoicesLackStaysVisibleAndChosen) {
    Section s;
    // Both services get a key, but below only repositories are filled in. No Linear team is on
    // offer, so the saved one has to bring its own row.
    sourcesState(*s.model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp")},
                                       {QString(Keychain::linearApiKey), QStringLiteral("lin")}});
    agentsState(*s.model).setFixRepositories(
        TextList{QStringLiteral("acme/app"), QStringLiteral("acme/web")});
    s.save(kTeam);
    EXPECT_EQ(s.labels(), (QStringList{"Choose a repository or team", "Platform (Linear)", "GitHub", "acme/app", "acme/web"}));
    // The index counts every row, headings included: 0 is the empty choice, 1 the saved team, 2
    // the GitHub heading, 3 and 4 the repositories.
    EXPECT_EQ(s.view.current(), 1);
    EXPECT_TRUE(s.view.autoStart()->shown());
    EXPECT_TRUE(s.view.autoStart()->linear());
    EXPECT_TRUE(s.view.githubConnected());

    s.view.choose(2); // the header
    EXPECT_EQ(coreState(*s.model).prefs().fixTracker, kTeam);
    // Row 4 is acme/web; the heading at row 2 just left the saved team in place.
    s.view.choose(4);
    const FixTracker web{FiledIssue::Tracker::github, QStringLiteral("acme/web"), QStringLiteral("acme/web")};
    EXPECT_EQ(coreState(*s.model).prefs().fixTracker, web);
    // The Linear row stood there only because it was saved, so it goes once another tracker is
    // chosen. Everything below moves up one, and acme/web is now row 3.
    EXPECT_EQ(s.labels(), (QStringList{"Choose a repository or team", "GitHub", "acme/app", "acme/web"}));
    EXPECT_EQ(s.view.current(), 3);
    EXPECT_FALSE(s.view.autoStart()->linear());

    // Auto-start is stored per tracker, under a key made from its kind and id. The entry for the
    // chosen repository is what changes the help text.
    FixAutoStart on;
    on.isOn = true;
    coreState(*s.model).mutatePrefs(
        [&](Preferences& p) { p.fixAutoStart[trackers::autoStartKey(web.tracker, web.id)] = on; });
    EXPECT_EQ(s.help(), "Where File issue on a fix card files it. Fixes from people you know are filed on their own, "
                        "below; others wait for you to click it. In Linear, it's filed with your key, unassigned.");
    // The simple look's settings say it shorter.
    s.view.setSimpleLook(true);
    // The simple look drops the closing sentence about Linear and keeps the rest word for word.
    EXPECT_EQ(s.help(), "Where File issue on a fix card files it. Fixes from people you know are filed on their own, "
                        "below; others wait for you to click it.");
    EXPECT_EQ(s.view.texts().value(QStringLiteral("approveHelp")).toString(),
              "Open your GitHub installations to approve BrenvixAI's Issues: write permission, once");
    s.view.setSimpleLook(false);

    // Row 0 empties the preference rather than storing a blank tracker, and the auto-start section
    // hides again.
    s.view.choose(0);
    EXPECT_FALSE(coreState(*s.model).prefs().fixTracker);
    EXPECT_FALSE(s.view.autoStart()->shown());
}

// In the open picker the group headings stand among the rows but can't be
// chosen, and a screen reader meets them as headings.
TEST(FixSettings, ThePickersGroupHeadingsCannotBeChosen) {
    Section s;
    // This test sets no key: a repository is enough to bring the GitHub heading and its row.
    agentsState(*s.model).setFixRepositories(TextList{QStringLiteral("acme/app")});
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: root
    property FixSettingsModel fixes
    width: 560; height: 500; visible: true
    FixSettings { id: section; width: 520; gap: 8; fixes: root.fixes }
})",
                      {{QStringLiteral("fixes"), QVariant::fromValue(&s.view)}});
    ASSERT_TRUE(w.window) << w.error;
    // The first picker of the section is the tracker's.
    QQuickItem* picker = nullptr;
    // A picker is recognised by having a "popup" property, so the search does not depend on the
    // name of its QML type.
    for (QQuickItem* item : w.window->findChildren<QQuickItem*>())
        if (item->metaObject()->indexOfProperty("popup") >= 0) {
            picker = item;
            break;
        }
    ASSERT_TRUE(picker);
    QObject* popup = picker->property("popup").value<QObject*>();
    ASSERT_TRUE(popup);
    QMetaObject::invokeMethod(popup, "open");
    // Two levels of contentItem are involved: the popup's is the list, and the list's own, read
    // below, is the parent of the drawn rows.
    auto* list = qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
    ASSERT_TRUE(list);
    QStringList offered, headings;
    // The check runs again until the rows are drawn, so both lists are emptied first or rows from
    // an earlier pass would be counted twice. Three rows are expected: the empty choice, one
    // heading and one repository.
    ASSERT_TRUE(test::spinUntil([&] {
        offered.clear();
        headings.clear();
        // The rows the list draws, its visual children.
        for (QQuickItem* item : list->property("contentItem").value<QQuickItem*>()->childItems())
            if (item->metaObject()->indexOfProperty("heading") >= 0 && item->isVisible())
                (item->property("heading").toBool() ? headings : offered)
                    << item->property("text").toString() + (item->isEnabled() ? "" : " (off)");
        return offered.size() + headings.size() == 3;
    }));
    EXPECT_EQ(offered, (QStringList{"Choose a repository or team", "acme/app"}));
    // The "(off)" mark shows that the heading is disabled, and its absence above shows that the
    // other two rows can be chosen.
    EXPECT_EQ(headings, QStringList{"GitHub (off)"});
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace fix_settings
} // namespace
} // namespace brx
