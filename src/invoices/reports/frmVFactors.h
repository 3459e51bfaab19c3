#pragma once
// Report 12 ("12- گزارش فاكتورها "): the lines of the unit's final
// invoices, one row per line or per operation of a line of several
// operations, with the invoice's header data over its lines and, last, what
// paid the invoice: its cheque requests ("غير تنخواه") or its petty-cash
// settlements ("تنخواه دار"). The option of the last "تاييد" picks the last
// column's caption and the name the visible columns are kept under.

#include "shell/QueryScreen.h"

class QComboBox;
class QListWidget;
class QRadioButton;

class frmVFactors : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVFactors(QWidget *parent = nullptr);
    ~frmVFactors() override;

    // "frmVFactors\0\0" after "تنخواه دار", "frmVFactors\0\1" otherwise.
    QString chooserName() const override;
    // The grid layout of the last "تاييد": 0 petty cash, 1 the others.
    int GridLayout() const { return m_layout; }

    QListWidget *lstAnbar;
    QComboBox *dbcFKala, *dbcTKala, *dbcFPeymankar, *dbcTPeymankar;
    QRadioButton *optTankhah, *optNotTankhah;

protected:
    std::optional<db::ReportQuery> composeQuery() override;

private:
    int m_layout = 1;
};
