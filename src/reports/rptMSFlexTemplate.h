#pragma once
// Any grid printed on the paper the user answers to the paper-size question
// (asked when the template is made), its columns as wide as on the screen,
// scaled to the paper's width.

#include "reports/GridPrintWindow.h"

namespace reports {

class rptMSFlexTemplate : public GridPrintWindow {
    Q_OBJECT
public:
    explicit rptMSFlexTemplate(QWidget *parent = nullptr);
};

} // namespace reports
