#pragma once

// The texts of an item as the index stores them: cut to the sizes of its
// columns, without the texts it must not keep, and its people as one column
// of names. Pure.

#include "context/ContextRecords.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace brx::context {

inline constexpr qsizetype kStoredTitleLength = 300;
inline constexpr qsizetype kStoredGistLength = 800;
inline constexpr qsizetype kStoredKeywordLength = 60;
inline constexpr std::size_t kStoredKeywordCount = 24;
inline constexpr std::size_t kStoredPeopleCount = 40;

struct StoredTexts {
    QString title;
    QString gist;
    // The kept keywords, one a line.
    QString keywords;
    // The item's `brenvixWrote` bits, less those of texts stored empty.
    std::int64_t ours = 0;
};

// A text on one line: its lines (empty ones dropped) joined by single
// spaces, spaces and tabs trimmed, its first `limit` characters kept.
QString oneLineText(QStringView text, qsizetype limit);

// The title (one line, 300 characters), the gist (trimmed, 800 characters,
// inner line breaks kept) and up to 24 non-empty keywords (one line, 60
// characters each) of an item. Slack and meeting-notes items keep only the
// texts Brenvix wrote.
StoredTexts storedTexts(const ContextItem& item);

// The stored people text (names one a line) with new names added in order,
// each unless a name equal to it without regard to case is there already;
// at most 40 names.
QString mergedPeople(QStringView stored, const std::vector<QString>& names);

} // namespace brx::context
