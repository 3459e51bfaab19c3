#pragma once
// Any grid printed upright on A4 (landscape when it is wide), its columns
// as wide as on the screen, scaled to the paper's width; the paper chosen in
// the print dialog (A4, the 80-column sheet, ...) lays it out again.

#include "reports/GridPrintWindow.h"

namespace reports {

class rptMSFlexTemplate : public GridPrintWindow {
    Q_OBJECT
public:
    explicit rptMSFlexTemplate(QWidget *parent = nullptr);
};

} // namespace reports
