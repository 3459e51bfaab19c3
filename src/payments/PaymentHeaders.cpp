// Which header each child table of cheque requests and incomes belongs to
// (db/HeaderRelations.h): the write layer holds the header before every
// write to a child row, and refuses a change of a header column the rows
// were judged against while rows exist. A request's lines cover invoices
// and contracts of its supplier and its deductions take documents of the
// supplier's party: the supplier stays while it has either.

#include "db/HeaderRelations.h"

namespace payments {

namespace {

using db::HeaderRelations::relation;

const QString kSupplierHeld = QStringLiteral("درخواست چك رديف دارد و تامين كننده آن تغيير نمي كند");

const bool declared = db::HeaderRelations::declare({
    relation("tDarkhastCheckHa", "DarkhastCheckHaSN", "DarkhastCheckID", "tDarkhastCheck", "DarkhastCheckSN",
             {QStringLiteral("PeymankarID")}, kSupplierHeld),
    relation("tDarkhastCheckHaBes", "DarkhastCheckHaBesSN", "DarkhastCheckID", "tDarkhastCheck", "DarkhastCheckSN",
             {QStringLiteral("PeymankarID")}, kSupplierHeld),
    relation("tInComeD", "IncomeDId", "IncomeId", "tInCome", "IncomeId"),
    relation("tInComeOwner", "IncomeOwnerId", "IncomeId", "tInCome", "IncomeId"),
});

} // namespace

} // namespace payments
