// The real card offers "Hold time" for a reply with an estimate while a Google
// account is connected, and pressing it opens the card's hold preview.

#include "card/CardExtraChoicesView.h"
#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "ui/LocalOnlyNetwork.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::card_hold_time_test {
namespace {

// Builds one model and one QML card over it, then watches the same view before and after an
// account is connected. offersExtra looks through the extras afresh on each call, so the two
// answers can differ without a new view. The model must hold the reply before the view is made
// from its id, and QML warnings gathered on the way become failures at the end.
bool offersExtra(LoopCardView& view, const QString& title) {
    for (const QVariant& extra : view.choices()->extras())
        if (extra.toMap().value(QStringLiteral("title")).toString() == title)
            return true;
    return false;
}

TEST(CardHoldTime, TheCardOffersHoldTimeAndOpensThePreview) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    test::setNow(model, world.clock.now());
    // An engaged but empty list means a known calendar with nothing in it, unlike nullopt. The
    // preview can then reach the slot state expected below.
    setBusyTimesLoader([](AppModel&) -> QCoro::Task<std::optional<std::vector<DateInterval>>> {
        co_return std::vector<DateInterval>{};
    });
    // The loader is set without naming a model, so it would outlast this test. A destructor also
    // runs when an ASSERT returns early.
    struct LoaderReset {
        ~LoaderReset() { setBusyTimesLoader({}); }
    } loaderReset;
    Loop reply = test::loop(QStringLiteral("gmail:1"));
    reply.title = QStringLiteral("Send the deck");
    ASSERT_GT(reply.estimatedMinutes(), 0);
    coreState(model).setLoops({reply});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    auto* view = new LoopCardView(model, reply.id, &engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brenvix\nLoopCard { width: 420; height: 600; isFocused: true }",
                      QUrl(QStringLiteral("qrc:/test/Card.qml")));
    // Initial properties are set before creation completes, so bindings find a card from the
    // start. A failed creation gives null, hence the check with the component's own error text.
    const std::unique_ptr<QObject> card(
        component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
    ASSERT_TRUE(card) << component.errorString().toStdString();
    QCoreApplication::processEvents();

    EXPECT_FALSE(offersExtra(*view, QStringLiteral("Hold time"))) << "no Google account yet";
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@firm.example"))});
    ASSERT_TRUE(offersExtra(*view, QStringLiteral("Hold time")));

    view->choices()->runExtra(QStringLiteral("Hold time"));
    ASSERT_TRUE(dayState(model).holdPreview());
    EXPECT_EQ(dayState(model).holdPreview()->loopID, reply.id);
    EXPECT_EQ(dayState(model).holdPreview()->state.kind, HoldPreview::State::Kind::slot);
    // Bindings and queued work may react after the call returns; these rounds let their warnings
    // arrive before the list is read.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
}

} // namespace
} // namespace brx::card_hold_time_test
