// Names and addresses from outside (mail, Google, the service) and the
// sign-in problem built from Google's answer reach the first run's pages as
// they came: an image tag among them is drawn as text and never fetched.

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "windows/OnboardingFlow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx::windows {
namespace {

using test::FakeHttpServer;

// A picture small enough to load at once, so a fetch that goes out also
// comes back whole.
QByteArray outsideTextPng() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every item of the tree under `item` that draws text.
void outsideTextItems(QQuickItem* item, std::vector<QQuickItem*>& out) {
    if (item->inherits("QQuickText"))
        out.push_back(item);
    for (QQuickItem* child : item->childItems())
        outsideTextItems(child, out);
}

// A window of the app's module made from `qml` with these properties,
// shown, exposed and drawn once; none (and `error` says why) when it could
// not be.
std::unique_ptr<QQuickWindow> outsideTextWindow(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& with,
                                                std::string& error) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("file:///outside-text.qml")));
    std::unique_ptr<QObject> made(component.createWithInitialProperties(with));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        error = test::str(component.errorString());
        return nullptr;
    }
    made.release();
    std::unique_ptr<QQuickWindow> shown(window);
    shown->show();
    if (!QTest::qWaitForWindowExposed(shown.get())) {
        error = "the window was never exposed";
        return nullptr;
    }
    shown->grabWindow();
    QCoreApplication::processEvents();
    return shown;
}

struct OutsideTextCase {
    const char* what;
    const char* page;
    // Gives the model the outside text `text`.
    std::function<void(AppModel&, const QString& text)> feed;
};

// Each text is shown by the real page in a drawn window. Beside it a rich
// text of our own asks the same fake for a picture: once that request came,
// the views' requests (had they made any) came too, and the engine is shown
// to fetch what a rich text names. The engine here has no local-only guard
// (the app's views have one), so the views' own plain text is what is
// tested.
TEST(OutsideTextViews, AnImageTagInANameAddressOrProblemFetchesNothing) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    FakeHttpServer images;
    const QByteArray png = outsideTextPng();
    for (const char* path : {"/x.png", "/ours.png"})
        images.on("GET", QString::fromLatin1(path), [png](const FakeHttpServer::Request&) {
            FakeHttpServer::Reply reply;
            reply.body = png;
            reply.headers = {{"Content-Type", "image/png"}};
            return reply;
        });

    const std::vector<OutsideTextCase> cases{
        {"a chosen person's chip", "OnboardingPeoplePage",
         [](AppModel& m, const QString& text) {
             coreState(m).mutatePrefs(
                 [&](Preferences& p) { p.priorityPeople = {QStringLiteral("name:") + text}; });
         }},
        {"a suggested person's chip", "OnboardingPeoplePage",
         [](AppModel& m, const QString& text) {
             // The week suggests people once it met two.
             Loop card = test::loop(QStringLiteral("1"), Loop::Kind::reply, Loop::Source::gmail);
             card.counterpart = text;
             card.counterpartEmail = QStringLiteral("vale@x.com");
             Loop other = test::loop(QStringLiteral("2"), Loop::Kind::reply, Loop::Source::gmail);
             other.counterpart = QStringLiteral("Iben Sorel");
             other.counterpartEmail = QStringLiteral("iben@x.com");
             coreState(m).setLoops({card, other});
         }},
        {"the connected account's address", "OnboardingConnectPage",
         [](AppModel& m, const QString& text) {
             sourcesState(m).setGoogleAccounts({test::googleAccount(text + QStringLiteral("@x.com"))});
         }},
        {"the service's Gmail addresses", "OnboardingConnectPage",
         [](AppModel& m, const QString& text) {
             coreState(m).mutatePrefs([&](Preferences& p) {
                 p.serverGmail = {QStringLiteral("dana@x.com"), text + QStringLiteral("@x.com")};
             });
         }},
        {"the sign-in problem", "OnboardingConnectPage",
         [](AppModel& m, const QString& text) {
             recordProblem(m, QStringLiteral("Google said ") + text + QStringLiteral(" access_denied"),
                           ErrorSource{ErrorSource::Kind::googleSignIn, {}});
         }},
    };

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) { warnings += list; });

    for (std::size_t n = 0; n < cases.size(); ++n) {
        const OutsideTextCase& c = cases[n];
        SCOPED_TRACE(c.what);
        // A query of its own per case, so that no picture comes from the
        // engine's cache and each request tells its case.
        const QString query = QStringLiteral("?case=%1").arg(n);
        const QString tag =
            QStringLiteral("<img src=\"%1\">").arg(images.url(QStringLiteral("/x.png")).toString() + query);
        test::ServedModelWithSecrets w;
        AppModel& m = *w.model;
        coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        c.feed(m, tag + QStringLiteral(" Vale"));
        OnboardingFlow flow(m);
        flow.setPicked({QStringLiteral("email")});

        std::string error;
        const std::unique_ptr<QQuickWindow> page = outsideTextWindow(
            engine,
            QByteArray("import QtQuick\nimport Brenvix\nWindow {\n    id: root\n    width: 520; height: 470\n"
                       "    property OnboardingFlow flow\n    ") +
                c.page + " { anchors.fill: parent; flow: root.flow }\n}\n",
            {{QStringLiteral("flow"), QVariant::fromValue(&flow)}}, error);
        ASSERT_TRUE(page) << error;

        // The text is on the page (a name may come with its words
        // capitalised), its address whole.
        std::vector<QQuickItem*> texts;
        outsideTextItems(page->contentItem(), texts);
        EXPECT_TRUE(std::ranges::any_of(texts, [&](QQuickItem* t) {
            const QString shown = t->property("text").toString();
            return t->isVisible() && shown.contains(QStringLiteral("<img"), Qt::CaseInsensitive) &&
                   shown.contains(QStringLiteral("/x.png") + query);
        })) << "the page shows no text holding the tag";

        const QString ours = images.url(QStringLiteral("/ours.png")).toString() + query;
        const std::unique_ptr<QQuickWindow> control = outsideTextWindow(
            engine,
            QStringLiteral("import QtQuick\nWindow {\n    width: 40; height: 40\n    Text {\n"
                           "        textFormat: Text.RichText\n        text: '<img src=\"%1\">'\n    }\n}\n")
                .arg(ours)
                .toUtf8(),
            {}, error);
        ASSERT_TRUE(control) << error;
        ASSERT_TRUE(test::spinUntil([&] { return images.count(QStringLiteral("/ours.png")) == int(n) + 1; }))
            << "our own rich text fetched nothing: the check below would prove nothing";
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();

        EXPECT_EQ(std::ranges::count_if(images.requests(),
                                        [&](const FakeHttpServer::Request& r) {
                                            return r.path == u"/x.png" &&
                                                   r.query.queryItemValue(QStringLiteral("case")) == QString::number(n);
                                        }),
                  0);
    }
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << test::str(warning.toString());
}

} // namespace
} // namespace brx::windows
