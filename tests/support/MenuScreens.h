#pragma once

// A menu item of the logged-in user opens its screen: shown by the user's
// view right, enabled by its registered screen, the form and caption the
// item names. Failures are recorded on the running test; the caller returns
// when QTest::currentTestFailed().

#include <QString>

#include <initializer_list>

namespace testsupport {

void checkMenuOpensScreen(const QString &item, const QString &form, const QString &caption);

// The rows of a data table of menu items (columns "item", "form", "caption"
// as QString and "user" as int, added here): each item for each user, named
// "<form> as <user>".
struct MenuItemCase {
    const char *item, *form;
    const char16_t *caption;
};
void menuItemRows(std::initializer_list<MenuItemCase> items, std::initializer_list<int> users);

} // namespace testsupport
