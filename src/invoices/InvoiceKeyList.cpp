/*
 * Splits a text at its commas into keys, keeping their order and duplicates; a single part that
 * does not parse voids the whole list.
 */
#include "invoices/InvoiceKeyList.h"

#include <QStringList>

namespace invoices::reports {

std::optional<QList<Key>> invoiceKeys(const QString &text)
{
    QList<Key> keys;
    // Splitting an empty text would still give one empty part to parse.
    if (text.trimmed().isEmpty())
        return keys;
    for (const QString &part : text.split(u',')) {
        const std::optional<Key> key = Key::parse(part.trimmed());
        if (!key)
            return std::nullopt;
        keys << *key;
    }
    return keys;
}

} // namespace invoices::reports
