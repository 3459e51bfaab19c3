// Which header each child table of cheque requests and incomes belongs to
// (db/HeaderRelations.h): the write layer holds the header before every
// write to a child row, and refuses a change of a header column the rows
// were judged against while rows exist. A request's lines cover invoices
// and contracts of its supplier and its deductions take documents of the
// supplier's party: the supplier stays while it has either.

#include "db/HeaderRelations.h"

namespace payments {

namespace {

using db::HeaderRelations::declare;
using db::HeaderRelations::Relation;

QString t(const char *text)
{
    return QString::fromLatin1(text);
}

const QString kSupplierHeld = QStringLiteral("درخواست چك رديف دارد و تامين كننده آن تغيير نمي كند");

const bool declared = [] {
    declare(Relation{t("tDarkhastCheckHa"),
                     t("DarkhastCheckHaSN"),
                     t("DarkhastCheckID"),
                     t("tDarkhastCheck"),
                     t("DarkhastCheckSN"),
                     {t("PeymankarID")},
                     kSupplierHeld});
    declare(Relation{t("tDarkhastCheckHaBes"),
                     t("DarkhastCheckHaBesSN"),
                     t("DarkhastCheckID"),
                     t("tDarkhastCheck"),
                     t("DarkhastCheckSN"),
                     {t("PeymankarID")},
                     kSupplierHeld});
    declare(Relation{t("tInComeD"), t("IncomeDId"), t("IncomeId"), t("tInCome"), t("IncomeId"), {}, {}});
    declare(Relation{t("tInComeOwner"), t("IncomeOwnerId"), t("IncomeId"), t("tInCome"), t("IncomeId"), {}, {}});
    return true;
}();

} // namespace

} // namespace payments
