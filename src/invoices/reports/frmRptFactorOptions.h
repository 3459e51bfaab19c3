#pragma once
// The options windows of the store-invoice lists, report dialogs
// (shell/ReportDialog.h): a warehouse or store group and a supplier group,
// each "همه" or a combo (the combo enabled only with its own option), a
// number range, a date range, the invoice statuses, "تاييد" and "بازگشت".
// "تاييد" builds the report's query, runs it and hands the rows to the report
// window; a combo chosen but left empty, a failed read and (where the report
// says so) no rows are told to the user.

#include "invoices/InvoiceListReports.h"
#include "invoices/prints/rptInvoiceLists.h"
#include "shell/ReportDialog.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
namespace db {
class RecordSet;
}
namespace reports {
class ReportWindow;
}
namespace rowkit {
class DateCtrl;
}

namespace invoices::reports {

class frmRptFactorOptions : public ReportDialog {
    Q_OBJECT
public:
    QRadioButton *optAllPlaces, *optPlace, *optAllSuppliers, *optSupplier;
    QComboBox *dcbPlace, *dcbSupplier;
    QLineEdit *txtFromNo, *txtToNo;
    QGroupBox *fraVaziat;

    // The status option chosen, by its position in the group.
    int statusIndex() const;

protected:
    struct Design {
        const char *formName;
        QString caption, placeCaption;
        QString placeSql, placeKey, placeText;        // the warehouse or store combo
        QString supplierKey;                          // PeymankarSN or PeymankarNo
        QStringList statuses;                         // the status options, "همه" first
        bool noRowsMessage = false;                   // no rows: a message and no window
    };
    frmRptFactorOptions(const Design &design, QWidget *parent);

    // A pair of date boxes captioned `from` / `to`, starting on the given dates.
    QList<rowkit::DateCtrl *> addDates(const QString &from, const QString &to, const QString &start);
    QCheckBox *addCheck(const char *name, const QString &caption);
    Choice placeChoice() const;
    Choice supplierChoice() const;
    Range numbers() const;
    static Range dates(const QList<rowkit::DateCtrl *> &pair);

    // The report's query from the options.
    virtual ListReportQuery query() const = 0;
    // The report window over the rows.
    virtual ::reports::ReportWindow *show(db::RecordSet rows) = 0;
    // The labels every list prints.
    InvoiceListPrint printLabels() const;
    ::reports::ReportWindow *prepare(::reports::ReportWindow *window, db::RecordSet rows);

private:
    ::reports::ReportWindow *run() final;

    Design m_design;
    QButtonGroup *m_statuses;
};

} // namespace invoices::reports
