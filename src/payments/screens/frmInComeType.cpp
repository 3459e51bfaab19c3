#include "payments/screens/frmInComeType.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "shell/ScreenRegistry.h"

frmInComeType::frmInComeType(QWidget *parent) : ViewScreen(parent)
{
    DvInComeType = makeTableGrid(QStringLiteral("frmInComeType"), QStringLiteral("انواع در آمد هاي غير عملياتي"), 15,
                                 QStringLiteral("tIncomeType"), QStringLiteral("tIncomeType"), picGrid, picCommands,
                                 picNavigation);
    CXDataView *dv = DvInComeType;
    // The key does not end in "SN": a new type is numbered in the site's
    // fraction rather than saved under the bare identifier.
    dv->SetNewKeyFraction(gIdentifier);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("InComeTypeId"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("InComeTypeCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد نوع درآمد"));
    f.Add(QStringLiteral("InComeTypeDesc"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شرح"));
    showTableGrid(dv);
}

KEL_REGISTER_SCREEN(frmInComeType);
