#pragma once
// The goods and goods-group lists of a drafted request row, by the source
// its type takes goods from (StageConfig::goodsSource).

#include "db/Key.h"
#include "requests/StageConfig.h"

namespace requests {

// The active goods of `group` that the row may name (KalaSN, Dsc, KalaCode),
// by code; `kind` limits them where the type's goods depend on the kind,
// `warehouse` where they are those a warehouse holds.
Condition goodsListOf(const StageConfig &config, Key kind, const QVariant &group, const QVariant &warehouse = {});
// The groups a row may choose (GorooheKalaSN, Dsc, GorooheKalaCode); empty
// text when the type keeps the view's own list of every group.
Condition groupListOf(const StageConfig &config, Key kind);

} // namespace requests
