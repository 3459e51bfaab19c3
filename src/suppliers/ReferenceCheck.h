#pragma once
// Whether other rows refer to a row that is about to be deleted: screens
// refuse the delete with a message instead of leaving dangling references.

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace suppliers {

// A column of another table that holds keys of the row's table.
struct Reference {
    QString table;
    QString column;
};

// True when a row of one of the tables holds `key` in its column.
bool isReferenced(db::Database &database, const QList<Reference> &references, const QVariant &key);

// The message the user gets when a referenced row is not deleted.
QString referencedRowMessage();

} // namespace suppliers
