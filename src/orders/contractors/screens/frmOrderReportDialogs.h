#pragma once
// The order report dialogs for contractors, each on the dialog frame with
// its filters, showing its layout (dsrOrderReports.h):
// - frmRepConsume_ "گزارش محاسبه مصرف": order dates, a contractor (by
//   contractor) or none (consumption summed per goods), group and goods codes;
// - frmRepTotalSefareshPaymenkar: order dates (required), the orders' status,
//   a contractor and a goods range;
// - frmRepDifDarbBotri_ "گزارش مغايرت درب و بطري": receipts tied to orders
//   or the lines no receipt names, order dates, bottle and cap goods, a
//   contractor;
// - frmRepSefaresh2_ "گزارش سفارش و زمان بندي ارسال": order dates and a
//   contractor (both required), bottle and cap goods;
// - frmRepSefareshRoz_ "گزارش سفارشات روزانه": delivery dates, bottle and
//   cap goods, the delivery warehouse.
// The orders per contractor and the cap and bottle differences tune their
// option frames (ClsManiFest) on opening.

#include "orders/contractors/screens/frmOrderReportDialog.h"

class QRadioButton;

class frmRepConsume_ : public frmOrderReportDialog {
    Q_OBJECT
public:
    explicit frmRepConsume_(QWidget *parent = nullptr);
    contractors::OrderReportFilter Filter() const;
    QComboBox *dbcPeymankar, *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala;
    QRadioButton *OptReport0, *OptReport1;
    // A goods box's list: the goods of the group both group boxes name,
    // else every goods.
    void fillGoods(QComboBox *box);

protected:
    reports::ReportWindow *run() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class frmRepTotalSefareshPaymenkar : public frmOrderReportDialog {
    Q_OBJECT
public:
    explicit frmRepTotalSefareshPaymenkar(QWidget *parent = nullptr);
    contractors::OrderReportFilter Filter() const;
    QComboBox *dbcPeymankar, *dbcFKala, *dbcTKala;
    QRadioButton *OptStatus0, *OptStatus1, *OptStatus2;

protected:
    reports::ReportWindow *run() override;
};

class frmRepDifDarbBotri_ : public frmOrderReportDialog {
    Q_OBJECT
public:
    explicit frmRepDifDarbBotri_(QWidget *parent = nullptr);
    contractors::OrderReportFilter Filter() const;
    QComboBox *dbcPeymankar, *dbcFKala, *dbcTKala;
    QRadioButton *optRef, *optNoref;

protected:
    reports::ReportWindow *run() override;
};

class frmRepSefaresh2_ : public frmOrderReportDialog {
    Q_OBJECT
public:
    explicit frmRepSefaresh2_(QWidget *parent = nullptr);
    contractors::OrderReportFilter Filter() const;
    QComboBox *dbcPeymankar, *dbcFKala, *dbcTKala;

protected:
    reports::ReportWindow *run() override;
};

class frmRepSefareshRoz_ : public frmOrderReportDialog {
    Q_OBJECT
public:
    explicit frmRepSefareshRoz_(QWidget *parent = nullptr);
    contractors::OrderReportFilter Filter() const;
    QComboBox *dbcFKala, *dbcTKala, *dbcAnbar;

protected:
    reports::ReportWindow *run() override;
};
