#pragma once
// The order-line picker of the invoice screens ("انتخاب سفارش براي ثبت
// فاكتور"): a modal list of the supplier's invoiceable order lines
// (_sp_GhabeleFactor) filtered by order date, order number, goods group and
// goods; the filters of the last "مشاهده سفارش" come back next time.
//
// The caller sets pPeymankarSN, pDateFactor (the invoice date, may be
// empty), pNoeFactorSN and, for a line that already names one, the order
// line (SetSelectedSN); shows it modally; then, when blnOk (a line was taken
// with "انتخاب"), reads SelectedSN and the list's current row (KalaID,
// Mandeh). After "انصراف" blnOk is false and SelectedSN the caller's line:
// the caller leaves its invoice line as it was.

#include "requests/screens/frmSelectDarkhast.h"

class frmSelectSefaresh : public frmSelectDarkhast {
    Q_OBJECT
public:
    explicit frmSelectSefaresh(QWidget *parent = nullptr);

    Key pPeymankarSN;
    QString pDateFactor;
    // The invoice type; the list does not depend on it.
    Key pNoeFactorSN;

    // The list's current row (goods, remaining quantity, ...); empty when
    // the list has none.
    rowkit::Record CurrentLine() const;

protected:
    QVariantList orderLineArguments() const override;
};
