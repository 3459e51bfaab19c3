#pragma once
// The condition of the goods search: goods whose code, name or group name
// holds the typed text. The text is bound, never put into the statement;
// "%" and "_" typed by the user match themselves.

#include <QString>
#include <QVariantList>

namespace suppliers {

struct SearchCondition {
    QString where;         // with '?' marks
    QVariantList params;
};

// The LIKE pattern "%text%" with \, % and _ escaped by a backslash.
QString containsPattern(const QString &text);
SearchCondition kalaSearchCondition(const QString &text);

} // namespace suppliers
