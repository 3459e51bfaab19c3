#pragma once
// Delivery from the warehouse ("تحويل درخواست هاي از انبار"): the approved
// requests from the warehouse by kind and department, from a date, with
// their issue-note numbers and delivery state; the rows of the current one
// with what was issued and the stock of its goods and group on the day the
// screen opened. A deliverer marks a request delivered ("تحويل شد") or takes
// the mark back ("برگشت") where the site keeps delivery marks; the
// procedure decides, the screen shows its refusal.
//
// An opener sets curDrakhastSN (one request), curTKhadamatSN (one kind) and
// intDepID (one department: 0 or a department key) before the screen first
// shows; 0 lists all.

#include "db/Key.h"
#include "warehouse_requests/DeliveryLists.h"

#include <QVariant>
#include <QWidget>

class CXViewer;
class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
}

class frmDarkhastTahvil : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Key curDrakhastSN MEMBER curDrakhastSN)
    Q_PROPERTY(Key curTKhadamatSN MEMBER curTKhadamatSN)
    Q_PROPERTY(QVariant intDepID MEMBER intDepID)
public:
    explicit frmDarkhastTahvil(QWidget *parent = nullptr);
    ~frmDarkhastTahvil() override;

    void cmdTaeed_Click();
    void cmdRet_Click();
    void cmdPrint_Click();
    void cmdRefresh_Click();
    void cmdFilter_Click();

    Key curDrakhastSN, curTKhadamatSN;
    QVariant intDepID = 0;

    CXViewer *ViewerTKhadamat = nullptr, *ViewerDarkhastDep = nullptr, *ViewerDarkhast = nullptr,
             *ViewerDarkhastHa = nullptr;
    QLineEdit *txtFilter;
    QPushButton *cmdFilter, *cmdTaeed, *cmdRet, *cmdPrint, *cmdRefresh, *cmdExit;

    // The date of the stock columns, taken when the screen was built.
    QString todayText() const { return m_today; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
    CXViewer *newViewer(QWidget *grid, QWidget *navigation);
    void kindOrDepartmentChanged();
    void requestChanged();
    void loadRows();
    // Runs the delivery procedure on the current request, shows a refusal,
    // and shows the lists again at that request.
    void mark(int value);
    void refreshRequestsAt(Key request);
    void unload();

    rowkit::DateCtrl *m_dateCtrl = nullptr;
    warehouse_requests::delivery::Query m_base;
    QString m_fromDate, m_today;
    bool m_siteKeepsDelivery = false;
    bool m_loaded = false, m_unloaded = false;
    int m_quiet = 0; // the requests list moves without the request-change rule
};
