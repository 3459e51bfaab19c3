#pragma once
// The invoice keys a receipt row's procedure hands back as one text of keys
// separated by commas.

#include "db/Key.h"

#include <QList>
#include <QString>
#include <optional>

namespace invoices::reports {

// The keys of the text; empty for an empty text; nullopt when the text is
// not a list of keys.
std::optional<QList<Key>> invoiceKeys(const QString &text);

} // namespace invoices::reports
