#pragma once
// Goods whose codes sort apart as numbers and as texts, for the reports'
// goods-code ranges: 9000095 and 10000001 ("10000001" sorts before "9000095"
// as a text, and after "20000000"), and the ranges typed against them.

#include "db/Database.h"

#include <QList>

namespace testsupport {

inline const QList<qint64> kFarApartCodes{9000095, 10000001};

// A new goods `goods` with `code`, of the unit, group and kind of `like`.
void addCodedGoods(db::Database &db, const QVariant &goods, qint64 code, const QVariant &like);

// The rows of a QtTest table (columns "from", "to" and "listed", the codes
// a range lists, in text order): both, the larger, the smaller, a bound in
// Persian digits, a bound that is no number.
void addGoodsCodeRangeRows();

} // namespace testsupport
