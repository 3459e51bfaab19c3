#pragma once
// "گزارش تعداد درخواستها و سفارشات": what waits in the current unit, counted
// at opening and on "شمارش مجدد": open purchase request rows not ordered,
// those needed by a first date, and orders with lines needed by a second
// date that no invoice takes. Each date is given as a date or as a number
// of days from today; either follows the other.

#include <QWidget>

class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
}

class frmRTedadDarkhast : public QWidget {
    Q_OBJECT
public:
    explicit frmRTedadDarkhast(QWidget *parent = nullptr);
    ~frmRTedadDarkhast() override;

    // "شمارش مجدد".
    void cmdTaeed_Click();

    QLineEdit *txtCDarkhast, *txtCDarkhastNazdik, *txtCSefNazdik;
    QLineEdit *txtDateDarkhast, *txtDayDarkhast, *txtDateDarkhastSef, *txtDayDarkhastSef;
    rowkit::DateCtrl *DateDarkhast, *DateDarkhastSef;
    QPushButton *cmdTaeed, *cmdExit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void daysLeft(QLineEdit *days, rowkit::DateCtrl *date);
    void dateLeft(rowkit::DateCtrl *date, QLineEdit *days);
    void unload();
    bool m_unloaded = false;
};
