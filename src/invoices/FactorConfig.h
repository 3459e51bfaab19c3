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

    // What the unit petty-cash families change.
    // The header's amounts are TotalPrice, Discount and Price (the payable
    // amount) rather than JameKol, Takhfif and Mablagh.
    bool unitAmounts = false;
    // The header's "صادر كننده كد اقتصادي" box.
    bool taxParty = true;
    // Of the status frame's options only "موقت" and "نهايي" show.
    bool temporaryAndFinalOnly = false;
    // An extra cost names how it is paid (NahvehPardakht and the cheque).
    bool costPayment = true;
    // "مجموع رسيد" beside the receipt links.
    bool receiptSum = true;
    // Lines of the unit petty-cash families: each carries an asset type and
    // location (Assets) or an expense detail (Expense) of the accounting
    // side, and one cost-centre allocation row; the invoice is made final
    // with a petty-cash holder.
    enum class UnitLines { None, Assets, Expense };
    UnitLines unitLines = UnitLines::None;
    // The procedure of "نهايي" when it differs from statusProcedure (which
    // then goes back to temporary); it takes the holder.
    QString finalProcedure;
    // The screen opens on the list rather than on the header's panel.
    bool opensOnList = false;
    // The buttons' and tabs' captions.
    QString finalCaption = QStringLiteral("نهايي "), backCaption = QStringLiteral("موقت ");
    QString panelTab = QStringLiteral("فاكتور"), costsTab = QStringLiteral("هزينه ها"),
            linesTab = QStringLiteral("رديف فاکتور");

    static FactorConfig purchase();
    static FactorConfig viewer();
    // The petty-cash invoices (family 1).
    static FactorConfig pettyCash();
    // The unit petty-cash invoices (family 2) and the unit expense
    // petty-cash invoices (family 3).
    static FactorConfig unitPettyCash();
    static FactorConfig unitExpensePettyCash();
};

// The family's invoices of the unit (on tFactor's columns), without the
// sub-unit and the date bound.
Fragment headersCondition(const FactorConfig &config, Key unit);
// The types its type combo offers in `unit` (on tNoeFactor's columns): the
// unit's enabled types, or, without type conditions, every enabled type;
// never a store mode.
Fragment offeredTypes(const FactorConfig &config, Key unit);

} // namespace invoices
