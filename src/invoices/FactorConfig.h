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

    static FactorConfig purchase();
    static FactorConfig viewer();
};

// The family's invoices of the unit (on tFactor's columns), without the
// sub-unit and the date bound.
Fragment headersCondition(const FactorConfig &config, Key unit);

} // namespace invoices
