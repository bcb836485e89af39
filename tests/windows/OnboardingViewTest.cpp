// The welcome window walked page by page in the glass look: each page comes
// once, offers its heading to the sky band, and makes no QML warning, also
// where a page changes the flow as it appears (the people page takes the
// focus for its field). Its first page makes and reads only what it shows.
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/FilesAskedFor.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTest>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brx::windows {
namespace {

// The items under `item` whose QML type's name starts with `type`.
int countOf(const QQuickItem* item, const QString& type) {
    int n = QString::fromLatin1(item->metaObject()->className()).startsWith(type) ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        n += countOf(child, type);
    return n;
}

QQuickItem* findView(QQuickItem* item) {
    if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("OnboardingView")))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findView(child))
            return found;
    return nullptr;
}

// The QML page type of a page.
QString pageType(OnboardingPage page) {
    QString name = pageName(page);
    name[0] = name[0].toUpper();
    return QStringLiteral("Onboarding%1Page").arg(name);
}

class WelcomeView : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        model.emplace(world.env());
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.firstName = QStringLiteral("Dana");
            p.glassSea = true;
            p.demoMode = true;
        });
        loadDemoData(*model);
    }
    void TearDown() override {
        model.reset();
        TempHome::TearDown();
    }
    test::ModelWorld world;
    std::optional<AppModel> model;
};

TEST_F(WelcomeView, EveryPageComesOnceWithItsHeadingAndNoWarning) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    test::LogCapture log;
    shell::WindowRegistry windows(engine, *model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    ASSERT_TRUE(window);
    auto* flow = window->findChild<OnboardingFlow*>();
    ASSERT_TRUE(flow);
    QQuickItem* view = findView(window->contentItem());
    ASSERT_TRUE(view);

    int seen = 0;
    while (flow->step() != OnboardingPage::ready && seen < 20) {
        flow->advance();
        QCoreApplication::processEvents();
        ++seen;
        const OnboardingPage page = flow->step();
        SCOPED_TRACE(pageName(page).toStdString());
        // The page that arrives, and at most the one sliding out beside it.
        EXPECT_EQ(countOf(window->contentItem(), pageType(page)), 1);
        EXPECT_TRUE(view->property("heading").value<QQuickItem*>()) << "no heading in the sky band";
    }
    EXPECT_EQ(flow->step(), OnboardingPage::ready);
    EXPECT_EQ(seen, 13);
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
    for (const QString& line : log.take())
        if (line.contains(u"qml", Qt::CaseInsensitive) || line.contains(u"Component"))
            ADD_FAILURE() << line.toStdString();
}

// The first page, laid on the sky, shows the bar's one button and no glass
// card: Back, the secondary button and the card are made the first time a
// page shows them (the card fading in and out as before), and the sky over
// the sea reads nothing of the beach as the window is made.
TEST_F(WelcomeView, TheFirstPageMakesOnlyWhatItShows) {
    test::FilesAskedFor read;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addUrlInterceptor(&read);
    shell::WindowRegistry windows(engine, *model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    ASSERT_TRUE(window);
    auto* flow = window->findChild<OnboardingFlow*>();
    ASSERT_TRUE(flow);
    ASSERT_EQ(flow->step(), OnboardingPage::welcome);
    QQuickItem* root = window->contentItem();
    ASSERT_TRUE(read.asked(QStringLiteral("GlassSeaScene.qml")));
    EXPECT_FALSE(read.asked(QStringLiteral("BeachScene.qml")));
    EXPECT_EQ(countOf(root, QStringLiteral("PrimaryButton")), 1);
    EXPECT_EQ(countOf(root, QStringLiteral("QuietButton")), 0);
    EXPECT_EQ(countOf(root, QStringLiteral("brx::GlassShadow")), 0);
    EXPECT_EQ(countOf(root, QStringLiteral("brx::GlassSurface")), 0);

    flow->advance();
    QCoreApplication::processEvents();
    ASSERT_EQ(flow->step(), OnboardingPage::name);
    EXPECT_EQ(countOf(root, QStringLiteral("QuietButton")), 1); // Back
    ASSERT_EQ(countOf(root, QStringLiteral("brx::GlassShadow")), 1);
    EXPECT_EQ(countOf(root, QStringLiteral("brx::GlassSurface")), 1);
    QQuickItem* card = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (QString::fromLatin1(item->metaObject()->className()) == QLatin1String("brx::GlassShadow"))
            card = item->parentItem()->parentItem();
        for (QQuickItem* child : item->childItems())
            find(child);
    };
    find(root);
    ASSERT_TRUE(card);
    EXPECT_LT(card->opacity(), 1.0); // it fades in
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->opacity() == 1.0; }, 3000));

    flow->goBack();
    QCoreApplication::processEvents();
    ASSERT_EQ(flow->step(), OnboardingPage::welcome);
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->opacity() == 0.0; }, 3000));
}

} // namespace
} // namespace brx::windows
