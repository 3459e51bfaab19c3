#pragma once
// Any grid printed on A4 landscape: each column ColWidth + 50 twips wide,
// 144 twips apart, the grid's caption rows as the first lines.

#include "reports/GridPrintWindow.h"

namespace reports {

class rptPrintGrid : public GridPrintWindow {
    Q_OBJECT
public:
    explicit rptPrintGrid(QWidget *parent = nullptr);
};

} // namespace reports
