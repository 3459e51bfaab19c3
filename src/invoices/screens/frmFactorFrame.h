#pragma once
// The screen frame of the purchase-invoice family, made with a FactorConfig:
// the list of the family's invoices of the unit from a date on, the header
// panel, the status buttons, and below on three tabs (built when first
// shown) the invoice's duties, extra costs, and lines with each line's
// operations and warehouse-receipt links, and on the unit petty-cash
// families each line's cost-centre allocation.

#include "db/Decimal.h"
#include "db/Key.h"
#include "invoices/FactorConfig.h"
#include "shell/ViewScreen.h"

#include <QHash>
#include <QVariant>

class CXDataView;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace rowkit {
class DateCtrl;
}

class frmFactorFrame : public ViewScreen {
    Q_OBJECT
public:
    frmFactorFrame(const invoices::FactorConfig &config, QWidget *parent = nullptr);

    // The invoice SearchFactor positions the list on.
    QVariant pSearchFactorSN;
    // Makes the invoice pSearchFactorSN the current row, or says "فاكتور
    // پيدا نشد.".
    void SearchFactor();

    QLineEdit *txtFromDate = nullptr;
    QPushButton *cmdFromDate = nullptr, *cmdNahaei = nullptr, *cmdMovaghat = nullptr, *cmdVaziatDarkhast = nullptr,
                *cmdPrintArzyabi = nullptr, *cmdSumResid = nullptr, *cmdSearchResid = nullptr;
    QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr;
    QGroupBox *fraVaziat = nullptr, *fraAmaliat = nullptr;
    QRadioButton *optTak = nullptr, *optTedad = nullptr;
    CXDataView *DataViewFactor = nullptr, *DataViewAvarez = nullptr, *DataViewHazineh = nullptr,
               *DataViewFactorHa = nullptr, *DataViewAmaliat = nullptr, *DataViewXSanad = nullptr,
               *DataViewCost = nullptr;
    QComboBox *dbcNoeFactorID = nullptr, *dbcSaderKonandehID = nullptr, *dbcGharardadID = nullptr, *dbcKalaID = nullptr,
              *dbcNoeAvarezID = nullptr;

    // The current type's conditions in the unit (_sp_Get_NoeFactor_Info);
    // `defined` false when the unit has no row for it.
    struct TypeFlags {
        bool defined = false, disabled = false, lines = false, receipts = false, operations = false, orders = false,
             freeName = false;
    };
    TypeFlags Flags;

    void cmdFromDate_Click();
    void cmdNahaei_Click();
    void cmdMovaghat_Click();
    void cmdVaziatDarkhast_Click();
    void cmdPrintArzyabi_Click();
    void cmdSumResid_Click();
    void cmdSearchResid_Click();
    // The pick buttons of a line's order number and of a link's receipt.
    void PickOrderLine();
    void PickReceipt();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void buildHeader(QWidget *grid, QWidget *fields, QWidget *commands, QWidget *navigation);
    void buildTab(int tab);
    void buildDuties();
    void buildCosts();
    void buildLines();
    void buildUnitLineFields();
    void buildAllocation();
    void headerCommand(int command, bool &cancel);
    void afterHeaderCommand(int command);
    void headerShown(bool fetched);
    void readFlags();
    void childRights(bool temporary);
    void lineCommand(int command, bool &cancel);
    void lineShown();
    void operationsMode(int mode);
    void unitPriceTyped();
    void goodsLeft();
    void dutyProposed();
    void showPayable();
    // With a final procedure of its own, `fund` is the holder it takes.
    void changeStatus(int status, const QString &refusalTitle, Key fund = {});
    QVariant currentInvoice() const;
    // The user's right on `table`; view only in a view-only frame.
    int viewRight(const QString &table) const;
    // A view-only frame's list: the invoice asked for, or none.
    void showSearched();
    QVariant currentLine() const;
    QString headerBase(QVariantList &params) const;

    invoices::FactorConfig m_config;
    rowkit::DateCtrl *m_dateCtrl = nullptr;
    QWidget *m_tabHosts[3][3] = {};
    QWidget *m_operationsHosts[2] = {}, *m_linksHosts[2] = {}, *m_costHosts[2] = {};
    bool m_loaded = false;
    int m_lastTab = -1;
    Decimal m_lastProposal;
    // Put aside while a line is in operations mode 2, per line.
    struct PutAside {
        QVariant operation, amount;
    };
    QHash<QString, PutAside> m_putAside;
};
