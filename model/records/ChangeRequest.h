#pragma once

// What a read of the user's open pull requests with changes requested gives.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <set>
#include <vector>

namespace brx {

// One pull request of the user's whose requested changes still stand: `id` is
// GitHub's id of the pull request, `number` its number in `repo`
// ("owner/name"); `reviewers` the logins whose request stands, newest review
// first; `body` and `at` the text and time of the newest such review.
struct ChangeRequest {
    qint64 id = 0;
    qint64 number = 0;
    QString title;
    Url url;
    QString repo;
    TextList reviewers;
    QString body;
    Timestamp at;
};

// One read: `changes` the pull requests read this time whose changes still
// stand, in search order; `settled` the ids of those read this time whose
// changes no longer stand (pushed since, or the reviewer asked again);
// `stillOpen` the id of every pull request the search listed; `complete`
// whether the search listed every match; `checked` each read one's update
// time.
struct ChangeRequestsResult {
    std::vector<ChangeRequest> changes;
    std::set<qint64> settled;
    std::set<qint64> stillOpen;
    bool complete = false;
    std::map<qint64, Timestamp> checked;
};

} // namespace brx
