// The items of a customisable toolbar as a list of identifiers, without any
// widget: which items a toolbar allows and starts with, the items every
// toolbar offers (separator, space, flexible space, the customise button),
// and the edits of the customisation dialog. A stored list is cleaned before
// use, so a damaged or older one never breaks a toolbar.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Items every toolbar may hold, named as the stored layouts name them. The
// three kinds of gap may stand in a toolbar any number of times; every other
// item at most once.
inline constexpr const char* SeparatorItemIdentifier = "NSToolbarSeparatorItem";
inline constexpr const char* SpaceItemIdentifier = "NSToolbarSpaceItem";
inline constexpr const char* FlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";
inline constexpr const char* CustomizeItemIdentifier = "NSToolbarCustomizeToolbarItem";

bool IsRepeatableToolbarItem(std::string_view identifier);

struct ToolbarDescription {
    std::span<const char* const> allowed;   // in the order the dialog offers them
    std::span<const char* const> defaults;  // the toolbar's first layout, and its Default set
};

class ToolbarLayout {
public:
    // The toolbar's default items.
    explicit ToolbarLayout(const ToolbarDescription& description);
    // `stored` cleaned: items the toolbar does not allow are dropped, and so
    // is every repetition of an item that stands once. An empty list stays
    // empty: the user may clear a toolbar.
    ToolbarLayout(const ToolbarDescription& description, const std::vector<std::string>& stored);

    const std::vector<std::string>& items() const { return m_Items; }
    const ToolbarDescription& description() const { return m_Description; }

    // An item the toolbar allows and, unless it repeats, does not hold yet.
    bool canInsert(std::string_view identifier) const;
    // Inserts before `at` (at the end past it); false when it may not.
    bool insert(size_t at, std::string_view identifier);
    void remove(size_t index);
    // Moves the item at `from` so that it stands at `to` afterwards.
    void move(size_t from, size_t to);
    void reset();

private:
    bool allowed(std::string_view identifier) const;

    ToolbarDescription m_Description;
    std::vector<std::string> m_Items;
};
