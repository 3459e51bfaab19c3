/*
 * Builds the settings that make one invoice screen serve several families, and the SQL conditions
 * that follow from them. The factories start from the struct's defaults, which are the purchase
 * invoices, and set what differs, so a changed default in the header reaches each family that does
 * not override it. The conditions are returned as text with their bound values, which must stay in
 * the order of the placeholders.
 */
#include "invoices/FactorConfig.h"

#include "invoices/PurchaseInvoices.h"

namespace invoices {

FactorConfig FactorConfig::purchase()
{
    return {};
}

FactorConfig FactorConfig::viewer()
{
    FactorConfig c;
    c.formName = QStringLiteral("frmVFactorForm");
    c.caption = QStringLiteral("مشاهده فاكتورهاي خريد");
    c.helpPage.clear();
    c.fromDateKey.clear();
    // An empty procedure name is what takes the status buttons away.
    c.statusProcedure.clear();
    c.currency = c.prepayment = c.costPercent = c.subUnits = false;
    c.viewOnly = true;
    return c;
}

FactorConfig FactorConfig::pettyCash()
{
    FactorConfig c;
    // The date key follows the form name, so this family remembers its own lower date bound
    // instead of sharing the purchase screen's.
    c.formName = c.fromDateKey = QStringLiteral("frmFactorTankhah");
    c.caption = QStringLiteral(" فاكتورها - مربوط به تنخواه");
    c.family = QStringLiteral("1");
    c.statusProcedure.clear();
    c.contract = c.currency = c.prepayment = c.costPercent = c.subUnits = false;
    c.orders = c.operations = c.receiptLinks = false;
    c.statusFrame = c.yearBound = true;
    c.typeConditions = c.dutyTolerance = false;
    c.costsPaidBy = 2;
    c.typedLineAmounts = true;
    c.payableFormat = false;
    c.dateAfterToday = QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است.");
    return c;
}

FactorConfig FactorConfig::unitPettyCash()
{
    FactorConfig c;
    c.formName = c.fromDateKey = QStringLiteral("frmFactorTankhahKelvandar");
    c.caption = QStringLiteral("فاكتورهاي تنخواه كلوندار");
    c.helpPage = QStringLiteral("Html\\Factor Tankhah Kelvandar.htm");
    c.family = QStringLiteral("2");
    c.statusProcedure = QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_New");
    c.finalProcedure = QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah_new_");
    c.backToTemporaryItem = QStringLiteral("cmdMovaghatFactorTankhah");
    c.contract = c.currency = c.prepayment = c.costPercent = c.subUnits = false;
    c.operations = false;
    c.taxParty = false;
    c.unitAmounts = true;
    c.yearBound = true;
    c.dutyTolerance = false;
    c.temporaryAndFinalOnly = c.opensOnList = true;
    c.costPayment = c.receiptSum = false;
    c.unitLines = UnitLines::Assets;
    c.dateAfterToday = QStringLiteral("تاريخ فاكتور از تاريخ روز جلوتر است");
    c.finalCaption = QStringLiteral("نهايي گردد");
    c.backCaption = QStringLiteral("موقت گردد");
    c.panelTab = QStringLiteral("ايجاد و تغيير يك فاكتور");
    c.costsTab = QStringLiteral("هزينه هاي جانبي");
    c.linesTab = QStringLiteral("رديفهاي فاكتور");
    return c;
}

FactorConfig FactorConfig::unitExpensePettyCash()
{
    // Starts from the other unit family, so captions, tabs, the year bound and opening on the list
    // carry over, and a change made there arrives here too. The assignments below must undo what
    // does not fit, such as contract and taxParty, which go back to true.
    FactorConfig c = unitPettyCash();
    c.formName = c.fromDateKey = QStringLiteral("frmFactorTankhahKelvandar1");
    c.caption = QStringLiteral("فاكتورهاي تنخواه هزينه اي كلوندار");
    c.family = QStringLiteral("3");
    c.statusProcedure = QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1_");
    c.finalProcedure = QStringLiteral("_sp_Change_Vaziyat_Factor_Tankhah1__");
    c.contract = c.taxParty = true;
    c.unitAmounts = false;
    c.unitLines = UnitLines::Expense;
    return c;
}

Fragment offeredTypes(const FactorConfig &config, Key unit)
{
    // Of the factories above pettyCash alone clears typeConditions; for it the unit plays no part
    // in the types offered.
    if (config.typeConditions)
        return purchase::offeredTypes(unit);
    const Fragment mode = notStoreMode(QStringLiteral("tNoeFactor.NoeFactorSN"));
    return {QStringLiteral("tNoeFactor.Disabled = 0 AND ") + mode.text, mode.params};
}

Fragment headersCondition(const FactorConfig &config, Key unit)
{
    Fragment f = config.family.isEmpty() ? purchaseInvoice(QStringLiteral("tFactor"))
                                         : Fragment{QStringLiteral("tFactor.Res2f = ?"), {config.family}};
    f.text = QStringLiteral("tFactor.KelvandarID = ? AND ") + f.text;
    // The unit's placeholder was put in front of the text, so its value must go in front as well.
    // Family 2 gives "tFactor.KelvandarID = ? AND tFactor.Res2f = ?" with the unit first and "2"
    // second.
    f.params.prepend(QVariant::fromValue(unit));
    return f;
}

} // namespace invoices
