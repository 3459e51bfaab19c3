#pragma once
// The goods and goods-group lists of a drafted request row, by the source
// its type takes goods from (StageConfig::goodsSource), and whether a goods
// or a group is among them: the lists of the screens and the write guard
// of the rows decide by the same conditions.

#include "db/Key.h"
#include "requests/StageConfig.h"

namespace db {
class Database;
}

namespace requests {

// The active goods of `group` that the row may name (KalaSN, Dsc, KalaCode),
// by code; `kind` limits them where the type's goods depend on the kind,
// `warehouse` where they are those a warehouse holds.
Condition goodsListOf(const StageConfig &config, Key kind, const QVariant &group, const QVariant &warehouse = {});
// The groups a row may choose (GorooheKalaSN, Dsc, GorooheKalaCode); empty
// text when the type keeps the view's own list of every group.
Condition groupListOf(const StageConfig &config, Key kind);

// Where the drafting screen of a request type takes its rows' goods from,
// and whether it offers paused goods (IsActive 2) too.
GoodsSource draftGoodsSource(int type);
bool draftOffersPausedGoods(int type);

// Whether the goods list of `config` offers `goods` (with `group`, `kind`
// and `warehouse` as for goodsListOf), and whether its group list offers
// `group` (every group when the type keeps the view's own list).
bool goodsOffered(db::Database &db, const StageConfig &config, Key kind, const QVariant &group, const QVariant &goods,
                  const QVariant &warehouse = {});
bool groupOffered(db::Database &db, const StageConfig &config, Key kind, const QVariant &group);
// Whether the kind's own list of `source` (the goods its services carry,
// the goods allowed for it) holds `goods`, whatever the goods' state; true
// for a source that keeps no list of the kind.
bool kindCarriesGoods(db::Database &db, GoodsSource source, Key kind, const QVariant &goods);

} // namespace requests
