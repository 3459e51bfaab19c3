#pragma once

// A menu item of the logged-in user opens its screen: shown by the user's
// view right, enabled by its registered screen, the form and caption the
// item names. Failures are recorded on the running test; the caller returns
// when QTest::currentTestFailed().

#include <QString>

namespace testsupport {

void checkMenuOpensScreen(const QString &item, const QString &form, const QString &caption);

}
