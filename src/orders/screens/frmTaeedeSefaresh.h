#pragma once
// Management's decision on the orders flagged "احتياج به تاييد مديريت دارد":
// the unit's flagged orders of every kind, undecided ones first, each with
// its lines and the request rows behind them. Management edits an order,
// chooses "رد ", "مذاكره شود" or "خريداري شود" and saves; nothing else of
// the order changes here, and no order or line is added or deleted.

#include "shell/ViewScreen.h"

class CXDataView;
class QCheckBox;
class QGroupBox;
class QTabWidget;

class frmTaeedeSefaresh : public ViewScreen {
    Q_OBJECT
public:
    explicit frmTaeedeSefaresh(QWidget *parent = nullptr);

    CXDataView *DataViewSefaresh = nullptr;
    CXDataView *DataViewSefareshHa = nullptr;
    QTabWidget *sstParent;
    QCheckBox *chkTaeedShavad = nullptr;
    QGroupBox *fraVaziateTaeed;

private:
    void buildHeader(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
};
