#pragma once
// The trust-delivery permits report ("گزارش مجوزهاي تحويل اماني"): the
// approved rows of trust-delivery permits with what the warehouse issued
// against each, row by row or summed per goods, filtered by permit numbers,
// receiving party, sending warehouse, goods groups and goods.

#include "permits/PermitReportQuery.h"
#include "shell/QueryScreen.h"

class QComboBox;
class QRadioButton;

class frmVMojavezAmani : public QueryScreen {
    Q_OBJECT
public:
    explicit frmVMojavezAmani(QWidget *parent = nullptr);

    permits::TrustPermitsFilter Filter() const;
    // 0 per row, 1 per goods: the layout of the last run.
    int ViewMode() const { return m_mode; }
    QString chooserName() const override;

    QLineEdit *txtFShomareh, *txtTShomareh;
    QComboBox *dbcTarafeSanad, *dbcAnbar, *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala;
    QRadioButton *optOpenDarkhast, *optAllDarkhast, *optTafkik, *optSarjam;
    QCheckBox *chkHavalehNo;

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    void closeEvent(QCloseEvent *event) override;

private:
    int m_mode = 0;
};
