#pragma once
// The goods the screens of structures, formulas and labels offer, and so
// all their writes take: the pickers and the write guards use these
// conditions (over the goods' columns; `prefix` names the goods table as the
// query does: "aKala.", "k." or nothing).
//  - a structure version is of any goods of the warehouse;
//  - a structure line's raw material is a goods not finally inactive;
//  - a formula makes a raw material (goods type 1.101), and its components
//    are raw materials not finally inactive;
//  - a label structure's label, and the other labels printed beside it, are
//    labels (goods type 9.101) not finally inactive; its paper is a goods of
//    the label papers (vw_aKalaEtiket).

#include "suppliers/SupplierLists.h"

namespace db {
class Database;
}

namespace structures {

suppliers::Condition lineMaterials(const QString &prefix = {});
suppliers::Condition formulaGoods(bool component, const QString &prefix = {});
suppliers::Condition labelGoods(const QString &prefix = {});

// Whether the goods `goods` is one of the warehouse's and meets `choices`
// (none: any goods).
bool offered(db::Database &db, const QVariant &goods, const std::optional<suppliers::Condition> &choices = {});
// Whether `paper` is one of the label papers.
bool labelPaper(db::Database &db, const QVariant &paper);

} // namespace structures
