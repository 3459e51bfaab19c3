#pragma once
// The store invoice screen: a supplier's invoice against one warehouse
// receipt of the site, in one of two modes (NoeFactorId: 1.842 store
// invoices, 2.842 cash-paid petty-cash invoices, set by the menu before the
// window shows). The header list and panel, the lines of the receipt with
// their sums, pricing from the approved price lists with the tolerance
// marks, deleting every line, the receipt search, and in the cash-paid mode
// the return documents of the supplier.

#include "db/Key.h"
#include "db/Procedures.h"
#include "invoices/screens/frmInvoiceFilter.h"
#include "shell/ViewScreen.h"

class CXDataView;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ShamsiD;

class frmFactorPOS : public ViewScreen {
    Q_OBJECT
    Q_PROPERTY(Key NoeFactorId MEMBER NoeFactorId)
public:
    explicit frmFactorPOS(QWidget *parent = nullptr);
    ~frmFactorPOS() override;

    Key NoeFactorId;
    qint64 MinConflictPrice = 3;

    QComboBox *cboKelvandar = nullptr, *cboPeymankar = nullptr;
    ShamsiD *txtFromDate = nullptr;
    QPushButton *cmdShow = nullptr, *cmdRial = nullptr, *cmdDeleteAll = nullptr, *cmdSearchResid = nullptr;
    // The status commands and the tax change.
    QPushButton *cmdFinal = nullptr, *cmdTaeed = nullptr, *cmdEbtal = nullptr, *cmdMovaghat = nullptr,
                *cmdReRial = nullptr, *cmdTax = nullptr;
    // "ارسال سند", "ارسال سند محلي", "مشاهده سند".
    QPushButton *cmdSanad = nullptr, *cmdSanadLocal = nullptr, *cmdViewSanad = nullptr;
    // "چاپ ارزيابي": the goods evaluation of the current invoice.
    QPushButton *cmdPrintArzyabi = nullptr;
    QGroupBox *fraTax = nullptr;
    QLineEdit *txtTax = nullptr;
    QTabWidget *tabHeader = nullptr, *tabLines = nullptr;
    QGroupBox *fraVaziat = nullptr, *fraSupplier = nullptr;
    QLabel *lblSumFactor = nullptr, *lblSumDiscount = nullptr, *lblSumVat = nullptr, *lblSumSupplier = nullptr;
    CXDataView *dvFactor = nullptr, *dvFactorHa = nullptr, *DVFactorReject = nullptr;
    // The header's supplier, receipt and holder combos; the return
    // document's.
    QComboBox *dbcSaderKonandehID = nullptr, *dbcSanadId = nullptr, *dbcFundId = nullptr, *dbcSanadID = nullptr;

    // "نمايش": the list by the chosen unit, supplier and from-date.
    void cmdShow_Click();
    // "ريالي كردن فاكتور از روي مصوبه"
    void cmdRial_Click();
    // "نهايي ": through the payment system in the cash-paid mode.
    void cmdFinal_Click();
    // "حذف كليه رديفها"
    void cmdDeleteAll_Click();
    // "جستجوي رسيدهاييكه قبلا به فاكتور اختصاص داده شده اند"
    void cmdSearchResid_Click();
    // The lines whose net departs from the supplier's price beyond the
    // tolerance, marked after the last pricing (grid rows).
    QList<int> MarkedRows() const { return m_marked; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool cashPaid() const;
    void load();
    void buildHeader(QWidget *grid, QWidget *detail, QWidget *commands, QWidget *navigation);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildReturns(QWidget *grid, QWidget *commands);
    QWidget *headerPanel(QWidget *detail);
    void headerCommand(int command, bool &cancel);
    void headerShown();
    void linesShown();
    void receiptEntered();
    void returnEntered();
    void markDepartures();
    void buildStatusCommands(QBoxLayout *row);
    void buildDocumentCommands(QBoxLayout *row);
    // Sends the current invoice's document (through FactorFinDocLocal when
    // `local`) after a question, reads the header again and shows the
    // problem list, or the refusal.
    void sendDocument(bool local);
    // The lines FactorFinDoc gives the current invoice, as the document
    // print-out.
    void viewDocument();
    // Reads the current invoice's header and lines again after a command.
    void rereadInvoice();
    // Asks `question`, runs the procedure on the current invoice with the
    // status shown, reads the header again and shows a refusal, or says
    // `done` (%1: the invoice's number) in the status bar; nothing when
    // there is no invoice or the answer is not yes.
    std::optional<db::ProcedureResult> statusCommand(const QString &procedure, const QString &question,
                                                     const QString &done, const QVariantMap &more = {});
    void printInvoice();
    QVariant currentInvoice() const;
    int currentStatus() const;

    // The hosts of the views' grids, panels, commands and navigation.
    QWidget *m_grid = nullptr, *m_detail = nullptr, *m_fields = nullptr, *m_commands = nullptr, *m_navigation = nullptr;
    // The header panel's row of frames under its fields (status, tax).
    QHBoxLayout *m_panelFrames = nullptr;
    QWidget *m_linesGrid = nullptr, *m_linesCommands = nullptr, *m_linesNavigation = nullptr;
    QWidget *m_returnsGrid = nullptr, *m_returnsCommands = nullptr;
    invoices::ui::FilterRow m_filter;
    QString m_base;
    QVariantList m_baseParams;
    QList<int> m_marked;
    bool m_loaded = false;
};
