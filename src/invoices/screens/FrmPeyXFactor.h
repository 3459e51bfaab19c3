#pragma once
// The special suppliers (" تعيين پيمانكاران خاص - مقايسه مجموع فاكتور و رسيد
// انبار"): for each supplier of each unit, whether its invoices are compared
// with the warehouse receipts before they are made final, and below it the
// history of that flag's saves. Only the flag is edited here; each save
// writes one history row in its own transaction.

#include "shell/ViewScreen.h"

class CXDataView;

class FrmPeyXFactor : public ViewScreen {
    Q_OBJECT
public:
    explicit FrmPeyXFactor(QWidget *parent = nullptr);

    QWidget *picGrid, *picCommands, *picNavigation, *picGrid2, *picNavigation2;
    CXDataView *DataViewPeymankar = nullptr, *DataViewHistory = nullptr;
};
