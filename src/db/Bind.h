#pragma once
// Keys and decimals as the values a statement binds; the database layer
// binds each exactly for its engine.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QVariant>
#include <optional>

namespace db {

inline QVariant kv(Key k) { return QVariant::fromValue(k); }
inline QVariant dv(Decimal d) { return QVariant::fromValue(d); }
// No key binds as the zero key, the "none" of a key column.
inline QVariant kvOrZero(const std::optional<Key> &k) { return kv(k.value_or(Key())); }
// No value binds as NULL.
inline QVariant dvOrNull(const std::optional<Decimal> &d) { return d ? dv(*d) : QVariant(); }

} // namespace db
