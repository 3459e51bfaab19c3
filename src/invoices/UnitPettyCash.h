#pragma once
// Unit petty-cash invoices (family 2) and unit expense petty-cash invoices
// (family 3) below their screens: what a line must hold before it is saved,
// the cost-centre allocation of the lines, and what an invoice needs before
// it is made final with its petty-cash holder.

#include "db/Key.h"
#include "invoices/InvoiceAmounts.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
}

namespace invoices::unitcash {

// tFactor.Res2f of the two families.
inline const QString kUnitFamily = QStringLiteral("2");
inline const QString kExpenseFamily = QStringLiteral("3");
bool isUnitFamily(const QString &family);

// The unit whose unit petty-cash lines name an asset type and a location.
Key assetUnit();

// The checks of a line's save, in the order the screen shows them: a price
// (Fee on family 2, GheymateVahed on family 3), the goods, the unit of
// measure; on family 2 in the asset unit a location (res2f) and an asset
// type (Res4f); on family 3 an expense detail (res2f) in every unit.
QStringList lineMessages(const QString &family, Key unit, const QVariantMap &line);

// Every line of the invoice has its allocation row with a cost centre and a
// quantity equal to the line's (compared exactly). Counted in the database,
// the line `leaving.line` a delete is about to remove left out.
bool allocated(db::Database &db, Key invoice, const amounts::Leaving &leaving = {});

// Why the invoice may not be made final, or nothing, as the database holds
// it now less `leaving`: its type's row in its unit present and enabled,
// lines when the type requires them, a receipt link on every line when it
// requires receipts, every link a receipt row of its line's goods and the
// supplier's party, every line allocated, the typed total equal to the
// lines', the discount and the payable within their bounds.
std::optional<QString> finalisingRefusal(db::Database &db, Key invoice, const amounts::Leaving &leaving = {});
// What a final invoice keeps whatever writes it afterwards: every line
// allocated, the discount and the payable within their bounds.
std::optional<QString> finalRefusal(db::Database &db, Key invoice, const amounts::Leaving &leaving = {});
QString notAllocatedMessage();

// The holder message when no fund was chosen.
QString noHolderMessage(); // "تنخواه دار انتخاب نشده است"
// `fund` is a petty-cash fund of `unit`.
bool fundOfUnit(db::Database &db, Key fund, Key unit);

} // namespace invoices::unitcash
