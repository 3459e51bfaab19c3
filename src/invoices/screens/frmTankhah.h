#pragma once
// "اطلاعات تنخواه" (menu "ثبت تنخواه"): the unit's petty-cash settlements
// and the final invoices each one gathers; "نهايي گردد" makes the current
// settlement final through its status command. A final settlement is read
// only but for the super user, and only then are its invoices printed.

#include "shell/ViewScreen.h"

class CXDataView;
class QComboBox;
class QGroupBox;
class QPushButton;

class frmTankhah : public ViewScreen {
    Q_OBJECT
public:
    explicit frmTankhah(QWidget *parent = nullptr);

    CXDataView *DataViewTankhah = nullptr, *DataViewTankhahHa = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QPushButton *cmdNahaei = nullptr;
    QComboBox *dbcFactorID = nullptr;

    // "نهايي گردد"
    void cmdNahaei_Click();

private:
    void buildHeader(QWidget *grid, QWidget *fields, QWidget *commands, QWidget *navigation);
    void buildInvoices(QWidget *grid, QWidget *commands, QWidget *navigation);
    void headerCommand(int command, bool &cancel);
    void headerShown();
    void bindInvoices();
};
