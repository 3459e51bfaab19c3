#pragma once
// The date correction of temporary plain orders: the unit's orders of kind
// 0 at status 1 from a lower date bound, their date the one column that
// changes, by the rights of the menu item "mnuEditSefaresh" (the database
// lets exactly that write through, and only while the order is still
// temporary).

#include "shell/ViewScreen.h"

class CXDataView;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
}

class frmEditSefareshDate_ : public ViewScreen {
    Q_OBJECT
public:
    explicit frmEditSefareshDate_(QWidget *parent = nullptr);

    CXDataView *DataViewSefaresh = nullptr;
    QLineEdit *txtFilter;
    QPushButton *cmdFilter;
    QGroupBox *fraVaziat;

    void cmdFilter_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    rowkit::DateCtrl *m_dateCtrl = nullptr;
    QString m_base;
    QVariantList m_params;
};
