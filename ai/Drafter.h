#pragma once

// What a draft is written with: the model, the user's writing rules for
// e-mail and for Slack, the sentence about the user's work, a note, and the
// way to the user's current about-me note. Built afresh for every use by the
// app model (AppModel::drafter).
//
// Still missing: the drafting prompts of replies, nudges and the other
// drafts written with it.

#include "ai/TextModel.h"
#include "foundation/Codec.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

struct Drafter {
    std::shared_ptr<const TextModel> model;
    TextList emailRules;
    TextList slackRules;
    std::optional<QString> about;
    std::optional<QString> note;
    // The user's about-me note as it stands when a draft is written; none
    // once the app model is gone.
    std::function<QCoro::Task<std::optional<QString>>()> currentNote;
};

} // namespace brx
