#pragma once
// The send-and-receive lines report ("گزارش ارسال /دريافت مستقيم"): the
// goods lines of the unit's send-and-receive documents in a date range,
// narrowed to goods codes, a sender and a receiver, with an optional total
// of the quantities.

#include "orders/contractors/SendReceiveLines.h"
#include "shell/QueryScreen.h"

class QComboBox;

class frmVErsalDaryaft : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVErsalDaryaft(QWidget *parent = nullptr);

    contractors::SendReceiveLinesFilter Filter() const;

    QComboBox *dbcFKala, *dbcTKala, *dbcPeymankarF, *dbcPeymankarG;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void closeEvent(QCloseEvent *event) override;
};
