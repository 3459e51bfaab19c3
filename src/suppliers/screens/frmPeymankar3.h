#pragma once
// The supplier record as base data: every supplier with its tax flags, and
// the procurement units it is linked to with the link's status. Only the
// super user adds, changes and deletes suppliers; the links follow the
// user's rights on them.

#include "shell/ViewScreen.h"

class CXDataView;
class QTabWidget;

class frmPeymankar3 : public ViewScreen {
    Q_OBJECT
public:
    explicit frmPeymankar3(QWidget *parent = nullptr);

    QTabWidget *SSTab1;
    CXDataView *DataViewPeymankar = nullptr;
    CXDataView *DataViewKelvandarXPeymankar = nullptr;

private:
};
