/*
 * Checks menu items against the user's access bits and the screen registry, opening each screen in
 * a bare MDI area instead of the main window.
 */
#include "support/MenuScreens.h"

#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QMdiArea>
#include <QtTest>

namespace testsupport {

namespace {

// Kept apart from its caller because the QtTest macros return on failure: only this function ends,
// and the sub-windows are still closed.
void check(const QString &item, const QString &form, const QString &caption, QMdiArea &area)
{
    // The lowest bit is the view right: access bits 7 pass, 6 fail.
    QVERIFY2(mdlUserspj::GetAccessBits(item) & 1, qPrintable(item));
    QVERIFY2(ScreenRegistry::has(item), qPrintable(item));
    QWidget *screen = ScreenRegistry::open(item, &area);
    QVERIFY2(screen, qPrintable(item));
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    QVERIFY(screen->isEnabled());
}

} // namespace

void checkMenuOpensScreen(const QString &item, const QString &form, const QString &caption)
{
    QMdiArea area;
    area.show();
    check(item, form, caption, area);
    area.closeAllSubWindows();
}

void menuItemRows(std::initializer_list<MenuItemCase> items, std::initializer_list<int> users)
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("user");
    // Two users and three items give six rows, all of the first user's before the second's.
    for (int user : users)
        for (const MenuItemCase &i : items)
            QTest::addRow("%s as %d", i.form, user)
                << QString::fromLatin1(i.item) << QString::fromLatin1(i.form) << QString::fromUtf16(i.caption) << user;
}

} // namespace testsupport
