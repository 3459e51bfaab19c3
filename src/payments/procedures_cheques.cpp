// The procedures of cheque requests' rows: the remainder of an invoice or a
// contract, a warehouse document's rial value, the request's amount and the
// deductions' insert.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Keys.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "payments/ChequeRequestRows.h"
#include "payments/ChequeRequestRules.h"

namespace {

using namespace db;
using namespace payments::cheques;

const QString kRequest = QStringLiteral("درخواست چك");

// FactorID or 0, GharardadID or 0, the line being saved or 0 -> the total,
// what live requests already ask, the remainder.
const bool r1 = Procedures::add(
    {QStringLiteral("_sp_Get_Factor_Gharardad_DarkhstCheckShodeh_Info"),
     {QStringLiteral("FactorID"), QStringLiteral("GharardadID"), QStringLiteral("DarkhastCheckHaSN")},
     {QStringLiteral("Mablagh"), QStringLiteral("DarkhastShodeh"), QStringLiteral("Mandeh")},
     [](ProcedureContext &c) {
         const Key invoice = Key::fromVariantOrZero(c.param(u"FactorID"));
         const Key contract = Key::fromVariantOrZero(c.param(u"GharardadID"));
         // Equal validity means that both keys were given or neither was, and both cases are
         // refused. Invoice 12 with contract 0 passes; 12 with 7, or 0 with 0, does not.
         if (invoice.isValid() == contract.isValid())
             c.fail(QStringLiteral("يك فاكتور يا يك قرارداد داده مي شود"));
         const auto r = remainderOf(c.db(), invoice, contract, Key::fromVariantOrZero(c.param(u"DarkhastCheckHaSN")));
         // This relies on `fail` not returning: `r` is read right below without another test.
         if (!r)
             c.fail(QStringLiteral("اين فاكتور يا قرارداد ديگر وجود ندارد"));
         c.setOutput(QStringLiteral("Mablagh"), dv(r->total));
         c.setOutput(QStringLiteral("DarkhastShodeh"), dv(r->requested));
         c.setOutput(QStringLiteral("Mandeh"), dv(r->remainder));
     }});

// Deduction kind, warehouse document -> its rial value (0 when the document
// is not of that kind).
const bool r2 = Procedures::add({QStringLiteral("_sp_Get_Sanad_Rial"),
                                 {QStringLiteral("kosooratID"), QStringLiteral("SanadID")},
                                 {QStringLiteral("Mablagh")},
                                 [](ProcedureContext &c) {
                                     const auto value =
                                         documentRialValue(c.db(), Key::fromVariantOrZero(c.param(u"kosooratID")),
                                                           Key::fromVariantOrZero(c.param(u"SanadID")));
                                     // No value becomes 0, so the caller cannot tell from the
                                     // output whether the document is worth nothing or did not
                                     // match the kind.
                                     c.setOutput(QStringLiteral("Mablagh"), dv(value.value_or(Decimal())));
                                 }});

// Request -> its amount recomputed: lines less deductions.
const bool r3 =
    Procedures::add({QStringLiteral("sp_TotalCheque"),
                     {QStringLiteral("DarkhastCheckSN")},
                     {QStringLiteral("DarkhastCheckMablagh")},
                     [](ProcedureContext &c) {
                         const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckSN", kRequest);
                         c.session();
                         // An empty status means that the request is gone. That has to be tested
                         // first, because the comparison with Draft dereferences it.
                         const auto status = requestStatus(c.db(), kv(request), true);
                         if (!status)
                             c.fail(QStringLiteral("اين درخواست چك ديگر وجود ندارد"));
                         // Only a draft has its amount recomputed; a request in another state
                         // keeps the amount it has.
                         if (*status != Draft)
                             c.fail(QStringLiteral("درخواست چك تاييد يا باطل شده است و تغيير نمي كند"));
                         // The output is the figure writeTotal itself returns, so the caller needs
                         // no second read of the request.
                         c.setOutput(QStringLiteral("DarkhastCheckMablagh"), dv(writeTotal(c.db(), request)));
                     }});

// The deduction row's fields -> its key; checked and valued as the data
// view's writes are.
const bool r4 = Procedures::add(
    {QStringLiteral("SP_tDarkhastCheckHaBes_Insert"),
     {QStringLiteral("DarkhastCheckHaBesSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("kosooratID"),
      QStringLiteral("SanadID"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
     {QStringLiteral("DarkhastCheckHaBesSN")},
     [](ProcedureContext &c) {
         c.session();
         Database &db = c.db();
         // The checks come before the insert, so a refused call has added no row: first the
         // request's existence and state, then its held deductions, then the new row itself.
         const Key request = ProcedureArgs::requireKey(c, u"DarkhastCheckID", kRequest);
         const auto status = requestStatus(db, kv(request), true);
         if (!status)
             c.fail(QStringLiteral("اين درخواست چك ديگر وجود ندارد"));
         if (*status != Draft)
             c.fail(QStringLiteral("درخواست چك تاييد يا باطل شده است و تغيير نمي كند"));
         if (const auto refusal = heldDeductionRefusal(db, request))
             c.fail(*refusal);
         // Only the kind and the document are taken from the caller for the check. The Mablagh
         // parameter is not read anywhere in this procedure, so an amount sent in it has no
         // effect.
         DeductionRow row;
         row.kind = Key::fromVariantOrZero(c.param(u"kosooratID"));
         row.document = Key::fromVariantOrZero(c.param(u"SanadID"));
         if (const auto refusal = deductionRefusal(db, request, row))
             c.fail(*refusal);
         // This parameter works both ways: the key sent in gives only its fraction, and the full
         // new key goes back in it at the end. `One` is the number of units in a whole, so if it
         // were 100, a key of 12.05 would be 1205 units, 1205 % 100 = 5, and 0.05 would be passed
         // to the insert. A whole number passes 0.
         Key fraction = Key::fromVariantOrZero(c.param(u"DarkhastCheckHaBesSN"));
         const Key key = Keys::insert(db, QStringLiteral("tDarkhastCheckHaBes"), QStringLiteral("DarkhastCheckHaBesSN"),
                                      Key::fromUnits(fraction.units() % Key::One),
                                      {{QStringLiteral("DarkhastCheckID"), kv(request)},
                                       {QStringLiteral("kosooratID"), kv(row.kind)},
                                       {QStringLiteral("SanadID"), kv(row.document)},
                                       {QStringLiteral("Mablagh"), dv(Decimal())},
                                       {QStringLiteral("Tozih"), c.param(u"Tozih")}});
         // The row went in with amount 0 and gets its value here. The call needs the key of a
         // stored row, so it must follow the insert; left out, the deduction would stay at 0.
         settleDeduction(db, key);
         c.setOutput(QStringLiteral("DarkhastCheckHaBesSN"), kv(key));
     }});

} // namespace
