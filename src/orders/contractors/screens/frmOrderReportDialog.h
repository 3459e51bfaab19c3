#pragma once
// The frame of the order report dialogs: an order-date range (from the
// first day of this Jalali year to today), the report's own filters, "تاييد"
// that shows the report in its own window and "خروج". Enter moves to the
// next control; F1 opens the dialog's help page.

#include "orders/contractors/OrderReports.h"
#include "shell/ViewScreen.h"

#include <QStringList>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace reports {
class ReportWindow;
}
namespace rowkit {
class DateCtrl;
}

class frmOrderReportDialog : public ViewScreen {
    Q_OBJECT
public:
    ~frmOrderReportDialog() override;

    // "تاييد": the report's window, or nullptr when refused.
    reports::ReportWindow *cmdOk_Click();

    QString FromDate() const;
    QString ToDate() const;

    QLineEdit *txtFDate, *txtTDate;
    rowkit::DateCtrl *FDateCtrl = nullptr, *TDateCtrl = nullptr;
    QPushButton *cmdOk, *cmdExit;

protected:
    struct Design {
        QString formName, caption, helpPage;
        QString fromCaption = QStringLiteral("تاريخ سفارش از :");
        QString toCaption = QStringLiteral("تا");
    };
    frmOrderReportDialog(const Design &design, QWidget *parent);

    // The report for the filters now; nullptr after telling the user why not.
    virtual reports::ReportWindow *run() = 0;
    // The filters every report has: the unit, the dates and today.
    contractors::OrderReportFilter baseFilter() const;
    // Refuses with "تاريخ شروع وارد نشده!" or "تاريخ انتها وارد نشده!".
    bool datesGiven();
    static void refuse(const QString &text);

    // Where the report's filters go, below the dates.
    QBoxLayout *filters() const { return m_filters; }
    // A labelled row of the filters.
    void addRow(const QString &caption, QWidget *field);
    // Combo boxes of the program's lookups, released on closing.
    QComboBox *lookupBox(const QString &name, const QString &sql, const QString &bound, const QString &shown);
    // The unit's contractors ("dbcPeymankar").
    QComboBox *contractorLookup();
    // "dbcFKala" and "dbcTKala" over goods of `sql` (KalaSN, KalaCode, Dsc), helping each other.
    void goodsRange(QComboBox **from, QComboBox **to, const QString &sql);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QBoxLayout *m_filters;
    QList<QComboBox *> m_lookups;
    bool m_unloaded = false;
};
