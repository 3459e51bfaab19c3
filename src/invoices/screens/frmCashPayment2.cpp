/*
 * Sets up one editable grid of supplier and store pairs on tCashPayment, with the constructor
 * defining the fields before the grid is shown.
 */
#include "invoices/screens/frmCashPayment2.h"

#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "invoices/screens/frmFactorChanges.h"
#include "shell/ScreenRegistry.h"

frmCashPayment2::frmCashPayment2(QWidget *parent) : ViewScreen(parent)
{
    DVSupplier = makeTableGrid(QStringLiteral("frmCashPayment2"), QStringLiteral("تامين كنندگان پرداخت نقدي"), 207,
                               QStringLiteral("tCashPayment"), QStringLiteral("tCashPayment"), picGrid, picCommands,
                               picNavigation);
    CXDataView *dv = DVSupplier;
    // New keys take their fraction from gIdentifier, as in frmFactorChanges.
    dv->SetNewKeyFraction(gIdentifier);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("CashPaymentId"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("PeymankarId->tPeymankar.Sharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("تامين كننده"));
    f.Add(QStringLiteral("KelvandarId->tKelvandar.Sharh"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("فروشگاه"));
    // This shared helper is defined with frmFactorChanges, hence that include, and puts the stamp
    // columns last.
    addEntryStamps(f);
    showTableGrid(dv);
}

KEL_REGISTER_SCREEN(frmCashPayment2);
