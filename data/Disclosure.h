#pragma once

// What the data-sharing agreement covers, line by line (data/Disclosure.cpp).

#include <QString>
#include <vector>

namespace brx::data {

// One line of what the agreement covers: its symbol, title and detail.
struct DisclosureLine {
    QString symbol;
    QString title;
    QString detail;
};

// The ten lines of the disclosure, always shown whole and in this order,
// whatever the user agreed to.
const std::vector<DisclosureLine>& disclosureLines();

} // namespace brx::data
