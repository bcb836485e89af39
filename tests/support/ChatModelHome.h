#pragma once

// A model in a temporary home whose chats are stored sealed in
// "chats.json", with chat allowed by the context index's gate; the chats'
// writes are finished before the home goes.

#include "chat/ChatLibrary.h"
#include "context/ContextIndexState.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedFolderHome.h"

#include <memory>

namespace brx::test {

class ChatModelHome : public SealedFolderHome {
  protected:
    void SetUp() override {
        setUpSealedFolder([](const QString& folder) { return folder + QStringLiteral("/chats.json"); });
        model = makeModel(modelEnv(folder_));
        index = std::make_shared<ContextIndexState>();
        index->gateOverride = true;
        agentsState(*model).contextIndex = index;
    }
    void TearDown() override {
        model.reset();
        chat::ChatLibrary::flushWrites().waitForFinished();
        SealedFolderHome::TearDown();
    }
    // Context search on (with the sharing agreed to) or off.
    void allowContextSearch(bool allowed) {
        coreState(*model).mutatePrefs([allowed](Preferences& p) {
            p.contextSearch = allowed;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 1000;
        });
    }

    ModelHolder model;
    std::shared_ptr<ContextIndexState> index;
};

} // namespace brx::test
