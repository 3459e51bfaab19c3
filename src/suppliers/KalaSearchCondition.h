#pragma once
// The condition of the goods search: goods whose code, name or group name
// holds the typed text. The text is bound, never put into the statement.
// "%" and "_" typed by the user keep their pattern meaning ("_" stands for
// any one character); a backslash matches itself. A name typed with ی/ک finds
// one stored with ي/ك and the reverse, and A-Z match without regard to case.

#include "db/ServerInfo.h"

#include <QString>
#include <QVariantList>

namespace suppliers {

struct SearchCondition {
    QString where; // with '?' marks
    QVariantList params;
};

// The LIKE pattern "%text%" of the folded text, a backslash escaped by a
// backslash.
QString containsPattern(const QString &text);
SearchCondition kalaSearchCondition(const QString &text, db::Engine engine);

} // namespace suppliers
