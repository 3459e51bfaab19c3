#pragma once
// The administrative requests report ("گزارش درخواستهاي از انبار"): the
// approved rows of requests from the warehouse with what was issued against
// each, by date or summed per goods, filtered by kinds, request numbers,
// departments, goods groups and goods; a row with issue notes opens them.
// The production requests report (frmVDarkhastTFA) is the same screen
// configured for production requests.

#include "shell/QueryScreen.h"
#include "warehouse_requests/RequestReports.h"

#include <QStringList>

class QComboBox;
class QListWidget;
class QRadioButton;

// What tells the two request reports apart.
struct IssuedRowsReport {
    QString formName;
    QString caption;
    QString helpPage;
    warehouse_requests::IssuedRows which;
    int requestType; // the kinds offered: those with requests of this type
    QString depCaption;
    bool numbers;      // the request-number boxes
    QString notesForm; // the issue-note viewer a row opens
    QStringList captionsByDate, captionsSummed;
};

class frmVDarkhastKala : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVDarkhastKala(QWidget *parent = nullptr);

    // The filter the controls make now; nullopt after telling the user
    // which request-number box holds no whole number.
    std::optional<warehouse_requests::IssuedRowsFilter> Filter() const;
    // 0 by date, 1 summed: the layout of the last run.
    int ViewMode() const { return m_mode; }
    QString chooserName() const override;

    // Opens the issue notes of the current row.
    void cmdSefaresh_Click();

    QListWidget *lstAnbar;
    QLineEdit *txtFShomareh = nullptr, *txtTShomareh = nullptr;
    QComboBox *dbcFDep, *dbcTDep, *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala;
    QRadioButton *optOpenDarkhast, *optAllDarkhast, *optTafkik, *optSarjam;
    QPushButton *cmdSefaresh;

protected:
    frmVDarkhastKala(IssuedRowsReport report, QWidget *parent);
    std::optional<db::ReportQuery> composeQuery() override;
    void currentRowChanged() override;
    void closeEvent(QCloseEvent *event) override;

private:
    IssuedRowsReport m_report;
    int m_mode = 0;
};

class frmVDarkhastTFA : public frmVDarkhastKala {
    Q_OBJECT
public:
    explicit frmVDarkhastTFA(QWidget *parent = nullptr);
};
