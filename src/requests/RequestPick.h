#pragma once
// The request rows the pickers offer: rows of approved warehouse requests
// still open for purchase requests (made from rows, type 5), and rows of
// approved purchase requests still open for orders. Both lists take the same
// filters; what is already requested or ordered of a row, and what is left,
// is decided here in exact decimals, and only rows with something left are
// returned.

#include "db/Key.h"
#include "db/RecordSet.h"

#include <QString>

namespace db {
class Database;
}

namespace requests {

// The filters as the picker's boxes give them; an empty or unreadable text
// leaves that end of its range open.
struct PickFilter {
    Key unit;                     // the procurement unit: only kinds it handles
    QString fromDate, toDate;     // eight-digit Jalali texts
    QString fromNumber, toNumber; // request numbers
    QString fromGroup, toGroup;   // goods-group codes, compared as numbers
    QString fromGoods, toGoods;   // goods codes, compared as numbers
    Key department;               // zero: every department
    Key kind;                     // zero: every kind
    Key requestRow;               // not zero: that row only (is it offered?)
};

enum class PickSource {
    // Rows of approved requests from the warehouse (type 2) not delivered
    // and not closed, whose goods `kind` carries (by the goods itself or
    // by its whole group). Columns: DarkhastHaSN, NoeDarkhast, DarkhastNo, DepName, Date,
    // GorooheKalaID, GorooheKala, KalaID, KalaCode, KalaName, Tedad,
    // VahedeSanjeshID, VahedeSanjesh, GhablanDarkhast (approved quantity of
    // the purchase rows made from it, in requests not cancelled),
    // DarkhastJadid (what is left), TavaghofeSefaresh, Description.
    WarehouseRows,
    // Rows of approved purchase requests (types 1 and 5) not closed, of the
    // kind when one is given. Columns: [Sel], DarkhastHaSN, NoeDarkhast,
    // DarkhastNo, DepName, Date, GorooheKalaID, GorooheKala, KalaID,
    // KalaCode, Kala, Tedad, VahedeSanjeshID, VahedeSanjesh, GhablanSefaresh
    // (quantity of every order line of the row), SefaresheJadid (what is
    // left), TavaghofeSefaresh, Description, KalaName.
    OrderRows,
};

// Whether a row of a request dated `requestDate` may go on an order dated
// `orderDate` (eight-digit Jalali texts): an order is never dated before the
// request it orders. The order's picker and the save of its line decide
// with this one rule.
bool orderableOn(const QString &requestDate, const QString &orderDate);

// Tedad is the row's approved quantity. `order` (OrderRows): rows already on
// that order, and rows of requests dated after it, are left out.
// `tickColumn` (OrderRows): the list starts with the tick column Sel, 0 on
// every row.
db::RecordSet openRows(db::Database &db, PickSource source, const PickFilter &filter, Key order = {},
                       bool tickColumn = false);

// Whether an order of `unit` may take the request row: the conditions under
// which the order pickers offer a row (OrderRows), what is left of it aside
// (the over-order rule judges the quantity): a row of an approved purchase
// request (types 1 and 5) of a kind the unit handles, not closed for
// ordering. `lock` holds the row and its request until the transaction ends,
// so that an approval taken back, a cancellation or a closing of the row
// and an order taking it are judged one after the other.
bool orderable(db::Database &db, Key requestRow, Key unit, bool lock);

} // namespace requests
