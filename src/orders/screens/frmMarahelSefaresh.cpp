/*
 * Shows the tMarahelSefaresh table in a grid for entry. makeTableGrid() creates the view and
 * receives the three pane pointers, the fields are added next, and showTableGrid() comes last, so
 * a new column belongs between these two calls.
 */
#include "orders/screens/frmMarahelSefaresh.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "orders/OrderRules.h"
#include "shell/ScreenRegistry.h"

frmMarahelSefaresh::frmMarahelSefaresh(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Marahel Sefaresh.htm"))
{
    DataViewMarahelSefaresh =
        makeTableGrid(QStringLiteral("frmMarahelSefaresh"), QStringLiteral("فرم مراحل سفارش"), 207,
                      QStringLiteral("tMarahelSefaresh"), orders::kStagesItem, picGrid, picCommands, picNavigation);
    CXDataView *dv = DataViewMarahelSefaresh;
    rowkit::FieldCollection &f = dv->Fields();
    // The key has no control text; a new row takes its value from gIdentifier.
    f.Add(QStringLiteral("MarahelSefareshSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("MarahelSefareshCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد مراحل"));
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مراحل سفارش"));
    f.Add(QStringLiteral("ModatStandard"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مدت زمان(روز)"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    showTableGrid(dv);
}

KEL_REGISTER_SCREEN(frmMarahelSefaresh);
