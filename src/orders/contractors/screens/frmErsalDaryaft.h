#pragma once
// Goods sent straight from a supplier to a contractor, or from a contractor
// back or on: the unit's send-and-receive documents from a lower date bound
// (each with sender, receiver, date and the contractor's receipt number),
// their goods lines, and per line the notices of receipt and of sending on
// two tabs. "نهايي" makes a temporary document final, "ابطال" cancels a
// final one; a final document prints as the send-and-receive note.

#include "shell/ViewScreen.h"

#include <QVariant>

class CXDataView;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace rowkit {
class DateCtrl;
}

class frmErsalDaryaft : public ViewScreen {
    Q_OBJECT
public:
    explicit frmErsalDaryaft(QWidget *parent = nullptr);
    ~frmErsalDaryaft() override;

    CXDataView *DataViewErsalDaryaft = nullptr;
    CXDataView *DataViewErsalDaryaftHa = nullptr;
    CXDataView *DataViewElameErsalDaryaft = nullptr;  // sending notices, tab 1
    CXDataView *DataViewElameErsalDaryaft2 = nullptr; // receipt notices, tab 0
    QLineEdit *txtFilter = nullptr;
    QLineEdit *txtVazn = nullptr;
    QPushButton *cmdFilter = nullptr, *cmdNahaieeED = nullptr, *cmdEbtalED = nullptr;
    QGroupBox *fraVaziat = nullptr;
    QTabWidget *sstChild2 = nullptr;

    void cmdFilter_Click();
    void cmdNahaieeED_Click();
    void cmdEbtalED_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    CXDataView *buildNotices(int kind, QWidget *grid, QWidget *commands, QWidget *navigation);
    void headerShown(bool fetched);
    void headerSave(bool &cancel);
    void changeStatus(int target, const QString &question);
    void weightEntered();
    void print();

    rowkit::DateCtrl *m_dateCtrl = nullptr;
    QString m_headerBase;
    QVariantList m_headerParams;
    bool m_receiptRequired = false;
};
