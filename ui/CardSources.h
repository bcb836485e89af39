#pragma once

// Where a card's item comes from, beside its source name: the detail of one
// item (the agent's project folder, the Slack place, the GitHub repository,
// "from a meeting", the mail account), and the tally of the open list by
// source name, as the day column shows it.

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

struct SourceCount {
    QString name;
    QString symbol;
    int count = 0;
    friend bool operator==(const SourceCount&, const SourceCount&) = default;
};

namespace ui {

// The last component of a folder path; a trailing "/" does not count.
QString lastComponent(const QString& path);

// The repository of a GitHub link: the path's third component, the leading
// "/" counting as the first.
std::optional<QString> repository(const QString& link);

// The first rule that gives a value: the agent's working folder's last
// component (when not empty); the Slack place ("DM" for a direct message),
// even when empty; for a GitHub item, the repository of its link; for a
// follow-up of a meeting promise without mail, "from a meeting"; else the
// mail account's tag.
std::optional<QString> sourceDetail(AppModel& model, const Loop& loop);

// The open list (the kept needs-you list, then the open follow-ups) counted
// by source name, most first, then by name in Unicode scalar order (NFC);
// an entry keeps the symbol of the first item met with its name.
std::vector<SourceCount> sourceCounts(AppModel& model);

} // namespace ui
} // namespace brx
