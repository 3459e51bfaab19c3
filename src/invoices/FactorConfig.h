#pragma once
// What distinguishes the screens of the purchase-invoice family: the
// purchase invoices, and later the petty-cash invoices and the invoice
// viewer, are one screen frame (frmFactorFrame) made with one of these
// configurations. The list's condition is built here, below the screens,
// with every value bound.

#include "db/Key.h"
#include "invoices/InvoiceRules.h"

#include <QString>

namespace invoices {

struct FactorConfig {
    QString formName = QStringLiteral("frmFactor");
    QString caption = QStringLiteral("فاكتورهاي خريد");
    QString helpPage = QStringLiteral("Html\\Factor.htm");
    // The per-user settings key of the list's lower date bound.
    QString fromDateKey = QStringLiteral("frmFactor");
    // tFactor.Res2f of the family's rows; empty: purchase invoices (NULL,
    // never a store mode).
    QString family;
    // The procedure of "نهايي " and "موقت "; empty: no status buttons.
    QString statusProcedure = QStringLiteral("_sp_Change_Vaziyat_Factor");
    // The access item that enables "موقت ".
    QString backToTemporaryItem = QStringLiteral("cmdMovaghatFactor");
    // The header's own fields of the family.
    bool contract = true, currency = true, prepayment = true, costPercent = true, subUnits = true;
    // Beside the lines: taken from order lines, their operations, their
    // warehouse receipts.
    bool orders = true, operations = true, receiptLinks = true;
    // Shows one invoice asked for by its key, of any unit and family, and
    // changes nothing: no command bars, no date filter, no buttons.
    bool viewOnly = false;

    // The status is set by hand on the header's frame and saved.
    bool statusFrame = false;
    // The list at opening ends with the current Jalali year ("انتخاب"
    // drops that bound).
    bool yearBound = false;
    // The type's conditions in the unit decide the lines' checks and the
    // types offered; without them every enabled type is offered and the type
    // stays open on an invoice with lines.
    bool typeConditions = true;
    // A duty's amount keeps within the site's tolerance of its proposal.
    bool dutyTolerance = true;
    // How an extra cost is paid by default (NahvehPardakht: 1 cheque, 2
    // petty cash).
    int costsPaidBy = 1;
    // Lines carry their amount typed and a chosen unit, without order,
    // operations mode, unit price, free name or notes.
    bool typedLineAmounts = false;
    // What the header's save says of an invoice date after today.
    QString dateAfterToday = QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است");
    // The payable amount and the costs' amounts shown with "#,###".
    bool payableFormat = true;

    static FactorConfig purchase();
    static FactorConfig viewer();
    // The petty-cash invoices (family 1).
    static FactorConfig pettyCash();
};

// The family's invoices of the unit (on tFactor's columns), without the
// sub-unit and the date bound.
Fragment headersCondition(const FactorConfig &config, Key unit);
// The types its type combo offers in `unit` (on tNoeFactor's columns): the
// unit's enabled types, or, without type conditions, every enabled type;
// never a store mode.
Fragment offeredTypes(const FactorConfig &config, Key unit);

} // namespace invoices
