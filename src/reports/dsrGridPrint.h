#pragma once
// As rptPrintGrid, leaving out also the columns keyed "PPYear" and
// "BarnameTitleSN".

#include "reports/GridPrintWindow.h"

namespace reports {

class dsrGridPrint : public GridPrintWindow {
    Q_OBJECT
public:
    explicit dsrGridPrint(QWidget *parent = nullptr);
};

} // namespace reports
