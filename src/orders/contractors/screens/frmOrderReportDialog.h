#pragma once
// The order report dialogs, report dialogs (shell/ReportDialog.h): an
// order-date range (from the first day of this Jalali year to today), the
// report's own filters, "تاييد" that shows the report in its own window (a
// date typed wrong refused first) and "خروج". Enter moves to the next
// control; F1 opens the dialog's help page.

#include "orders/contractors/OrderReports.h"
#include "shell/ReportDialog.h"

#include <QStringList>

class QBoxLayout;
class QComboBox;
class QLineEdit;
namespace rowkit {
class DateCtrl;
}

class frmOrderReportDialog : public ReportDialog {
    Q_OBJECT
public:
    ~frmOrderReportDialog() override;

    QString FromDate() const;
    QString ToDate() const;

    QLineEdit *txtFDate, *txtTDate;
    rowkit::DateCtrl *FDateCtrl = nullptr, *TDateCtrl = nullptr;

protected:
    struct Design {
        QString formName, caption, helpPage;
        QString fromCaption = QStringLiteral("تاريخ سفارش از :");
        QString toCaption = QStringLiteral("تا");
        bool tunesFrames = false; // its option frames tuned (ClsManiFest)
    };
    frmOrderReportDialog(const Design &design, QWidget *parent);

    // The filters every report has: the unit, the dates and today.
    contractors::OrderReportFilter baseFilter() const;
    // Refuses with "تاريخ شروع وارد نشده!" or "تاريخ انتها وارد نشده!".
    bool datesGiven();

    // Where the report's filters go, below the dates.
    QBoxLayout *filters() const;
    // A labelled row of the filters.
    void addRow(const QString &caption, QWidget *field);
    // Combo boxes of the program's lookups, released on closing.
    QComboBox *lookupBox(const QString &name, const QString &sql, const QString &bound, const QString &shown);
    // The unit's contractors ("dbcPeymankar").
    QComboBox *contractorLookup();
    // "dbcFKala" and "dbcTKala" over goods of `sql` (KalaSN, KalaCode, Dsc), helping each other.
    void goodsRange(QComboBox **from, QComboBox **to, const QString &sql);

    void closeEvent(QCloseEvent *event) override;

private:
    bool optionsReadable() override;

    QList<QComboBox *> m_lookups;
    bool m_unloaded = false;
};
