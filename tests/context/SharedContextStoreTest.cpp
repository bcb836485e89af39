// The one context store a model's layer and index share.
#include "context/ContextIndexState.h"
#include "context/ContextLayer.h"
#include "context/ContextServices.h"
#include "model/AppModel.h"
#include "model/ModelParts.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brx {
namespace {

// A model made where an ended one stood, while that one's store is still
// held (a save under way, say), gets a store of its own: the earlier store
// writes into the earlier model's folder.
TEST(SharedContextStore, AModelMadeWhereAnEndedOneStoodGetsAStoreOfItsOwn) {
    test::ModelWorld world;
    std::optional<AppModel> model;
    model.emplace(world.env());
    const std::shared_ptr<ContextIndexState> first = context::firstContextIndex(*model);
    ASSERT_TRUE(first->store);
    EXPECT_EQ(context::firstContextLayer(*model)->store.get(), first->store.get()) << "the layer and the index share it";

    const AppModel* where = &*model;
    model.reset();
    model.emplace(world.env());
    ASSERT_EQ(&*model, where);
    const std::shared_ptr<ContextIndexState> second = context::firstContextIndex(*model);
    EXPECT_NE(second->store.get(), first->store.get());
    EXPECT_EQ(context::firstContextLayer(*model)->store.get(), second->store.get());
}

} // namespace
} // namespace brx
