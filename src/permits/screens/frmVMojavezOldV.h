#pragma once
// The earlier permits of a permit row ("ليست مجوزهاي قبلي"): the earlier
// requests' list made with the permits' query, captions and status options.
// Not in the menu: the permit stage screens open the one instance for their
// current row through Open, which also runs the list.

#include "requests/screens/frmVDarkhastOldV.h"

class frmVMojavezOldV : public frmVDarkhastOldV {
    Q_OBJECT
public:
    explicit frmVMojavezOldV(QWidget *parent = nullptr);

    // The one instance, given the row's values and the status the caller
    // lists (1, 2 or 4), shown; then its "تاييد" runs. A second call while
    // it is open keeps its dates.
    static frmVMojavezOldV *Open(QWidget *caller, int type, Key dep, Key kind, Key group, Key kala, Key row, int status,
                                 const QString &kindText, const QString &depText);
    static frmVMojavezOldV *Instance();
};
