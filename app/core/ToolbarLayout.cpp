#include "ToolbarLayout.h"

#include <algorithm>

bool IsRepeatableToolbarItem(std::string_view identifier) {
    return identifier == SeparatorItemIdentifier || identifier == SpaceItemIdentifier ||
           identifier == FlexibleSpaceItemIdentifier;
}

ToolbarLayout::ToolbarLayout(const ToolbarDescription& description) : m_Description(description) { reset(); }

ToolbarLayout::ToolbarLayout(const ToolbarDescription& description, const std::vector<std::string>& stored)
    : m_Description(description) {
    for (const std::string& identifier : stored) insert(m_Items.size(), identifier);
}

bool ToolbarLayout::allowed(std::string_view identifier) const {
    return std::find(m_Description.allowed.begin(), m_Description.allowed.end(), identifier) !=
           m_Description.allowed.end();
}

bool ToolbarLayout::canInsert(std::string_view identifier) const {
    if (!allowed(identifier)) return false;
    return IsRepeatableToolbarItem(identifier) ||
           std::find(m_Items.begin(), m_Items.end(), identifier) == m_Items.end();
}

bool ToolbarLayout::insert(size_t at, std::string_view identifier) {
    if (!canInsert(identifier)) return false;
    m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(std::min(at, m_Items.size())),
                   std::string(identifier));
    return true;
}

void ToolbarLayout::remove(size_t index) {
    if (index < m_Items.size()) m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(index));
}

void ToolbarLayout::move(size_t from, size_t to) {
    if (from >= m_Items.size()) return;
    to = std::min(to, m_Items.size() - 1);
    const auto begin = m_Items.begin();
    if (from < to)
        std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from) + 1,
                    begin + static_cast<std::ptrdiff_t>(to) + 1);
    else
        std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1);
}

void ToolbarLayout::reset() { m_Items.assign(m_Description.defaults.begin(), m_Description.defaults.end()); }
