// The invoice frame's child tabs, each built when first shown: the duties
// with their proposed amount, the extra costs, and the lines (taken from
// order lines, amount = quantity x unit price, one operation or several)
// with each line's operations and warehouse-receipt links picked from the
// receipts left.

#include "invoices/screens/frmFactorFrame.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/PickColumn.h"
#include "framework/mdlTemplate.h"
#include "invoices/PurchaseInvoices.h"
#include "invoices/ReceiptRemainder.h"
#include "invoices/StoreInvoices.h"
#include "invoices/InvoiceLines.h"
#include "invoices/UnitPettyCash.h"
#include "suppliers/screens/frmSelectResidFactor.h"
#include "orders/screens/frmSelectSefaresh.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "reports/CReportMan.h"
#include "shell/ReportManSetup.h"
#include "shell/mdlLog.h"
#include "shell/mdlUserspj.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace rowkit::Prompts;

namespace {

// Shows a refusal in a right-to-left critical box. It only informs and returns nothing, so a
// caller that wants to stop a save or a pick has to cancel or return by itself.
void error(const QString &text)
{
    mdlTemplate::MsgBox(text, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
}

// A view-only child has its grid and navigation only.
CXDataView *childView(QWidget *owner, QWidget *const hosts[3], const char *table, int options, bool viewOnly)
{
    // The three hosts are the tab's grid, command and navigation panels, in that order. No fields
    // panel is passed, because rows are edited in the grid itself.
    CXDataView *dv = mdlTemplate::NewXDataView(gMainConnection, owner);
    dv->Init(hosts[0], nullptr, viewOnly ? nullptr : hosts[1], hosts[2], options);
    dv->SetTableName(QString::fromLatin1(table));
    dv->SetEditInGrid(true);
    // In a view-only frame the right is fixed to viewing, whatever the user may do on the table
    // elsewhere. Otherwise it is looked up by table name, so the name passed in decides both the
    // data and the right.
    dv->SetAccessRight(viewOnly ? rowkit::accView : mdlUserspj::GetAccessRight(QString::fromLatin1(table)));
    return dv;
}

// True in the two states where this file lets field values be written. It accepts null, so the
// slots and pickers can ask it about a tab that has not been built yet.
bool editing(const CXDataView *dv)
{
    return dv && (dv->State() == 1 || dv->State() == 2);
}

} // namespace

// Builds a tab's view the first time it is shown and refreshes the state that depends on the
// header at each change of tab. It needs DataViewFactor, which the three tab views take as their
// parent, so it does nothing until that exists.
void frmFactorFrame::buildTab(int tab)
{
    if (tab == m_lastTab || !DataViewFactor)
        return;
    // Remembered only after the check above, so a call that comes before the header view exists
    // does not count the tab as shown. The starting value -1 matches no tab, which lets the first
    // real call through.
    m_lastTab = tab;
    // Qt keeps override cursors on a stack, so this call must be paired with the restore at the
    // end. An early return added in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (tab == 0 && !DataViewAvarez)
        buildDuties();
    else if (tab == 1 && !DataViewHazineh)
        buildCosts();
    else if (tab == 2 && !DataViewFactorHa)
        buildLines();
    // Runs for tabs built earlier too, not just for new ones, so a tab that comes back into view
    // is brought in line with whether there is a current invoice.
    headerShown(currentInvoice().isValid());
    QApplication::restoreOverrideCursor();
}

// Builds the duties as a child of the invoice list. A family with a duty tolerance adds two
// things: the amount may be closed to typing, and each row is checked against the tolerance before
// it is saved.
void frmFactorFrame::buildDuties()
{
    DataViewAvarez = childView(this, m_tabHosts[0], "tAvarezeFactor", 15 | rowkit::optPrint, m_config.viewOnly);
    CXDataView *dv = DataViewAvarez;
    // The invoice list is the parent, and FactorID is the column that carries the link to it. The
    // cost and line tabs are tied to the invoice in the same way.
    dv->SetParent(DataViewFactor);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("AvarezeFactorSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("FactorID"), QString(), 1);
    rowkit::Field *type = f.Add(QStringLiteral("NoeAvarezID"), QStringLiteral("DataCombo"));
    // The database is asked only when the family works with a tolerance; without one the amount
    // can always be typed. The answer is read once, while the tab is built, and stays for the life
    // of the frame.
    const bool editable = !m_config.dutyTolerance || invoices::purchase::dutyEditing(gMainConnection->db()).editable;
    // The view-only frame shows the amount as a plain text cell.
    rowkit::Field *amount = f.Add(QStringLiteral("Mablagh"),
                                  editable ? QStringLiteral("TextBox<enabled>") : QStringLiteral("TextBox<disabled>"));
    if (!m_config.viewOnly)
        amount->SetFormat(QStringLiteral("#,###"));
    // The cast gives null when the field's component is not a combo box, so dbcNoeAvarezID has to
    // be tested before use. The event filter is the frame itself.
    dbcNoeAvarezID = qobject_cast<QComboBox *>(type->Component());
    if (dbcNoeAvarezID)
        dbcNoeAvarezID->installEventFilter(this);
    // The write path decides the tolerance again; the screen says it first.
    if (m_config.dutyTolerance)
        connect(dv, &CXDataView::GetDataValidation, this,
                [this](const rowkit::Record &values, rowkit::ValidationMessages &messages) {
                    // With no current invoice there is nothing to measure the duty against, so the
                    // row passes here without a message. An empty type or amount is handed on as
                    // zero.
                    const QVariant invoice = currentInvoice();
                    if (!invoice.isValid())
                        return;
                    if (const auto refusal =
                            invoices::purchase::dutyRefusal(gMainConnection->db(), Key::fromVariantOrZero(invoice),
                                                            Key::fromVariantOrZero(values.value(u"NoeAvarezID")),
                                                            Decimal::fromVariantOrZero(values.value(u"Mablagh"))))
                        messages.Add(QStringLiteral("mablagh"), *refusal);
                });
    // A saved or deleted duty changes what is payable, so the total is shown again after the
    // command has run. Other commands leave it alone.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        if (command == rowkit::cmdSave || command == rowkit::cmdDelete)
            showPayable();
        ClsManiFest::ChangeCtlContainer_DataView(this);
    });
    dv->Refresh();
}

// Fills in the proposed amount for the chosen duty type on the current invoice. It works only
// while a duty row is being edited, and it replaces whatever amount the row holds, including one
// typed by hand.
void frmFactorFrame::dutyProposed()
{
    if (!editing(DataViewAvarez))
        return;
    rowkit::FieldCollection &f = DataViewAvarez->Fields();
    const QVariant type = f(QStringLiteral("NoeAvarezID"))->Value();
    const QVariant invoice = currentInvoice();
    if (rowkit::isEmptyValue(type) || !invoice.isValid())
        return;
    const auto proposal = invoices::purchase::proposedDuty(gMainConnection->db(), Key::fromVariantOrZero(invoice),
                                                           Key::fromVariantOrZero(type));
    // With no proposal for this type the amount in the row stays as it is, and m_lastProposal
    // keeps its earlier value.
    if (!proposal)
        return;
    // Stored before the field is set, so code that reacts to the new amount can already compare it
    // with the proposal.
    m_lastProposal = *proposal;
    f(QStringLiteral("Mablagh"))->SetValue(QVariant::fromValue(*proposal));
}

// Builds the extra costs as a child of the invoice list. The way of payment and the cheque fields
// exist only for families with costPayment, so other code must not count on finding them.
void frmFactorFrame::buildCosts()
{
    DataViewHazineh = childView(this, m_tabHosts[1], "tHazinehFactor", 31 | rowkit::optPrint, m_config.viewOnly);
    CXDataView *dv = DataViewHazineh;
    dv->SetParent(DataViewFactor);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("HazinehFactorSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("FactorID"), QString(), 1);
    // The combo offers only cost types that carry both marks, res2f and IN_Factor. A type with
    // just one of them cannot be chosen here.
    f.Add(QStringLiteral("HazinehID"), QStringLiteral("DataCombo"))
        ->SetComboWhereCondition(QStringLiteral("tHazineh.res2f = 1 AND tHazineh.IN_Factor = 1 "));
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
    if (m_config.costPayment) {
        rowkit::Field *way = f.Add(QStringLiteral("NahvehPardakht"), QStringLiteral("Frame (چك,تنخواه)"));
        // Options are numbered from 1 instead of 0, so the first one, cheque, is stored as 1 and
        // the second, petty cash, as 2. The family's default in costsPaidBy has to use the same
        // numbering.
        way->SetOptionBase(1);
        way->SetDefaultValue(m_config.costsPaidBy);
        f.Add(QStringLiteral("ShomarehCheque"), QStringLiteral("TextBox"), 1);
        f.Add(QStringLiteral("ChequeDate"), QStringLiteral("TextBox"), 3);
    }
    f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"))
        ->SetFormat(m_config.payableFormat ? QStringLiteral("#,###") : QString());
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"));
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        // Only printing is handled here. The view's own print is held back and the full invoice
        // report is run for the current invoice instead; if the report manager is still null after
        // its set-up, nothing is shown.
        if (command != rowkit::cmdPrint)
            return;
        DataViewHazineh->IgnoreDefaultAction();
        mdlKelvandar::InitReportManBaseData();
        if (gReportMan)
            gReportMan->ShowReport(QStringLiteral("Factor_Full_New"), QString(), {currentInvoice()});
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        // Extra costs are part of the payable sum in the same way as duties, so saving or deleting
        // one shows the sum again.
        if (command == rowkit::cmdSave || command == rowkit::cmdDelete)
            showPayable();
        ClsManiFest::ChangeCtlContainer_DataView(this);
    });
    dv->Refresh();
}

// Builds the lines in one of three column layouts, chosen by the config: unit petty cash, typed
// amounts, or the ordinary purchase line. The operations, receipt links and allocation are then
// hung under the lines view as its own children.
void frmFactorFrame::buildLines()
{
    DataViewFactorHa = childView(this, m_tabHosts[2], "tFactorHa", 31 | rowkit::optPrint, m_config.viewOnly);
    CXDataView *dv = DataViewFactorHa;
    dv->SetParent(DataViewFactor);
    // Joins each line to its order line. The order number column reaches the order through this
    // join, by the path tSefareshHa.SefareshID->SefareshNo.
    dv->AddJoin(QStringLiteral("tFactorHa"), 1, QStringLiteral("tSefareshHa"), QStringLiteral("SefareshHaID"),
                QStringLiteral("SefareshHaSN"));
    if (m_config.unitLines != invoices::FactorConfig::UnitLines::None) {
        buildUnitLineFields();
    } else if (m_config.typedLineAmounts) {
        rowkit::FieldCollection &f = dv->Fields();
        f.Add(QStringLiteral("FactorHaSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("FactorID"), QString(), 1);
        f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"))
            ->SetCaption(QStringLiteral("کد كالا"));
        // The combo is kept because goodsLeft reads the goods' full name from its text. Each of
        // the three layouts sets it, and it is null when the component is not a combo box.
        dbcKalaID =
            qobject_cast<QComboBox *>(f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->Component());
        f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        f.Add(QStringLiteral("GheymateVahed"), QStringLiteral("TextBox"))->SetFormat(QStringLiteral("#,###"));
        f.Add(QStringLiteral("NoeAmaliatID"), QStringLiteral("DataCombo"))
            ->SetComboWhereCondition(QStringLiteral("tNoeAmaliat.Res2f = 1 "));
        f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام کامل کالا"));
        f.Add(QStringLiteral("Res3f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مشخصات فني کالا"));
    } else {
        rowkit::FieldCollection &f = dv->Fields();
        f.Add(QStringLiteral("FactorHaSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("FactorID"), QString(), 1);
        f.Add(QStringLiteral("SefareshHaID"), QStringLiteral("TextBox <Disabled>"), 1)
            ->SetCaption(QStringLiteral("سفارش"));
        f.Add(QStringLiteral("tSefareshHa.SefareshID->SefareshNo AS SefareshNo"), QStringLiteral("TextBox"))
            ->SetCaption(QStringLiteral("شماره سفارش"));
        f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"))
            ->SetCaption(QStringLiteral("کد كالا"));
        dbcKalaID =
            qobject_cast<QComboBox *>(f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->Component());
        f.Add(QStringLiteral("KalaName"), QStringLiteral("TextBox"));
        f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo <Disabled>"));
        f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
        // The field takes the frame with the two radio buttons as its component. Counting from 1,
        // the value 1 means one operation on the line and 2 means several, the same numbers
        // operationsMode is called with.
        rowkit::Field *mode = f.Add(QStringLiteral("res2f"), fraAmaliat);
        mode->SetCaption(QStringLiteral("عمليات"));
        mode->SetOptionBase(1);
        mode->SetDefaultValue(QStringLiteral("1"));
        // A view-only frame has no unit price column. Code that reads Fee must therefore run only
        // while a line is being edited, or allow for the column being absent.
        if (!m_config.viewOnly) {
            rowkit::Field *fee = f.Add(QStringLiteral("Fee"), QStringLiteral("TextBox"));
            fee->SetCaption(QStringLiteral("بهاي واحد"));
            fee->SetFormat(QStringLiteral("#,###"));
        }
        f.Add(QStringLiteral("GheymateVahed"), QStringLiteral("TextBox"))->SetFormat(QStringLiteral("#,###"));
        f.Add(QStringLiteral("NoeAmaliatID"), QStringLiteral("DataCombo"))
            ->SetComboWhereCondition(QStringLiteral("tNoeAmaliat.Res2f = 1 "));
        f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام کامل کالا"));
        f.Add(QStringLiteral("Res3f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مشخصات فني کالا"));
        if (!m_config.viewOnly)
            f.Add(QStringLiteral("Res5f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    }
    if (dbcKalaID)
        dbcKalaID->installEventFilter(this);
    // Only families that work with orders get the pick button, and it is active only while a line
    // is being edited. PickOrderLine tests the same state again.
    if (m_config.orders)
        ConnectPickColumn(
            dv, this, QStringLiteral("SefareshNo"), [this] { return editing(DataViewFactorHa); },
            [this] { PickOrderLine(); });
    // Every line change goes to the activity log by its goods.
    mdlLog::WatchDataView(dv, QStringLiteral("FactorHaSN"), QStringLiteral("KalaID"));
    connect(dv, &CXDataView::CommandClick, this, &frmFactorFrame::lineCommand);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Column visibility is set again both when the details are filled and when the grid asks for
    // its properties, since either can come after a change of invoice type or a new layout of the
    // grid.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { lineShown(); });
    connect(dv, &CXDataView::GetGridProperties, this, [this] { lineShown(); });
    // Amount = quantity x unit price, where the line has a unit price.
    if (rowkit::Grid *grid = dv->FlexGrid(); grid && m_config.operations && !m_config.typedLineAmounts)
        connect(grid->model(), &QAbstractItemModel::dataChanged, this,
                [this, grid](const QModelIndex &from, const QModelIndex &to) {
                    // Columns are looked up at each change because their places are not fixed. A
                    // missing column gives a negative index, which no changed column can equal.
                    const int fee = grid->ColIndex(QStringLiteral("Fee"));
                    const int quantity = grid->ColIndex(QStringLiteral("Tedad"));
                    // A change may cover several columns, so the whole range is searched. One
                    // calculation is enough however many of them match, hence the return. The
                    // amount column is not watched, so writing the product does not match here
                    // again.
                    for (int c = from.column(); c <= to.column(); ++c)
                        if (c == fee || c == quantity) {
                            unitPriceTyped();
                            return;
                        }
                });
    connect(optTak, &QRadioButton::clicked, this, [this] { operationsMode(1); });
    connect(optTedad, &QRadioButton::clicked, this, [this] { operationsMode(2); });

    // The operations belong to a line, not to the invoice, so the lines view is their parent and
    // FactorHaID the link. They hold the separate amounts of a line that is set to several
    // operations.
    if (m_config.operations) {
        DataViewAmaliat = mdlTemplate::NewXDataView(gMainConnection, this);
        CXDataView *ops = DataViewAmaliat;
        ops->Init(m_operationsHosts[0], nullptr, m_config.viewOnly ? nullptr : m_operationsHosts[1], nullptr, 15);
        ops->SetTableName(QStringLiteral("tFactorHaAmaliat"));
        ops->SetParent(DataViewFactorHa);
        ops->SetEditInGrid(true);
        ops->SetAccessRight(viewRight(QStringLiteral("tFactorHaAmaliat")));
        rowkit::FieldCollection &f = ops->Fields();
        f.Add(QStringLiteral("FactorHaAmaliatSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("FactorHaID"), QString(), 1);
        f.Add(QStringLiteral("NoeAmaliatID"), QStringLiteral("DataCombo"))
            ->SetComboWhereCondition(QStringLiteral("tNoeAmaliat.Res2f = 1 "));
        f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox"))->SetFormat(QStringLiteral("#,###"));
        f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"));
        ops->Refresh();
    }
    // Each link ties the current line to one warehouse-receipt line with a quantity. The user
    // picks the receipt by its number, and PickReceipt fills in the other columns.
    if (m_config.receiptLinks) {
        DataViewXSanad = mdlTemplate::NewXDataView(gMainConnection, this);
        CXDataView *links = DataViewXSanad;
        links->Init(m_linksHosts[0], nullptr, m_config.viewOnly ? nullptr : m_linksHosts[1], nullptr, 15);
        links->SetTableName(QStringLiteral("tFactorHaXSanad"));
        links->SetParent(DataViewFactorHa);
        links->SetEditInGrid(true);
        links->SetAccessRight(viewRight(QStringLiteral("tFactorHaXSanad")));
        rowkit::FieldCollection &f = links->Fields();
        f.Add(QStringLiteral("FactorHaXSanadSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("FactorHaID"), QString(), 1);
        // This is the real reference to the receipt line. The number, warehouse and date beside it
        // are there to be read, and PickReceipt must set all of them together.
        f.Add(QStringLiteral("RadifeSanadID"), QString(), 1);
        f.Add(QStringLiteral("AnbarID"), QStringLiteral("DataCombo <Disabled>"));
        f.Add(QStringLiteral("Shomareh"), QStringLiteral("TextBox"));
        f.Add(QStringLiteral("Date"), QStringLiteral("TextBox <Disabled>"), 2);
        rowkit::Field *quantity = f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"));
        if (m_config.viewOnly)
            quantity->SetFormat(QStringLiteral("#,###"));
        f.Add(QStringLiteral("Res2f"), QStringLiteral("TextBox"), 1);
        ConnectPickColumn(
            links, this, QStringLiteral("Shomareh"), [this] { return editing(DataViewXSanad); },
            [this] { PickReceipt(); });
        // Switched off after the access right is set, so that even a user with the right to edit
        // cannot change a saved link. A receipt is picked on a new row.
        links->SetCommandEnabled(rowkit::cmdEdit, false);
        links->Refresh();
    }
    if (m_config.unitLines != invoices::FactorConfig::UnitLines::None)
        buildAllocation();
    // The lines are refreshed last, when their fields are defined and the child views already have
    // this view as their parent.
    dv->Refresh();
}

// The lines of the unit petty-cash families: taken from order lines, priced
// by unit (assets) or by their amount (expenses), with the accounting side's
// asset type and location or expense detail.
void frmFactorFrame::buildUnitLineFields()
{
    // Expects DataViewFactorHa to exist already, with its order join added. It defines the whole
    // column set for these families, so buildLines adds none of its own.
    CXDataView *dv = DataViewFactorHa;
    const bool expense = m_config.unitLines == invoices::FactorConfig::UnitLines::Expense;
    // AddJoin returns the name under which the joined view is known, and that name is built into
    // the field paths below. The joins must therefore come before the fields. Just the names for
    // the chosen kind of line are filled; the others stay empty.
    QString agents, details, expenses;
    if (expense) {
        expenses = dv->AddJoin(QStringLiteral("tFactorHa"), 1, QStringLiteral("_vw_AgentDetailHazine"),
                               QStringLiteral("res2f"), QStringLiteral("DetailCode"));
    } else {
        agents = dv->AddJoin(QStringLiteral("tFactorHa"), 1, QStringLiteral("_vw_SornikaFinanceDataBase_AccAgents"),
                             QStringLiteral("Res4f"), QStringLiteral("AccAgentsUniqueID"));
        details = dv->AddJoin(QStringLiteral("tFactorHa"), 1, QStringLiteral("_vw_SornikaFinanceDataBase_AccDetails"),
                              QStringLiteral("res2f"), QStringLiteral("AccDetailsUniqueID"));
    }
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("FactorHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("FactorID"), QString(), 1);
    f.Add(QStringLiteral("SefareshHaID"), QStringLiteral("TextBox <Disabled>"), 1)->SetCaption(QStringLiteral("سفارش"));
    f.Add(QStringLiteral("tSefareshHa.SefareshID->SefareshNo AS SefareshNo"), QStringLiteral("TextBox"))
        ->SetCaption(QStringLiteral("شماره سفارش"));
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("کد كالا"));
    dbcKalaID = qobject_cast<QComboBox *>(f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->Component());
    f.Add(QStringLiteral("KalaName"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo <Disabled>"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
    // An expense line carries its amount directly and has no Fee column; an asset line carries a
    // unit price and has no GheymateVahed column. Code that serves both kinds has to cope with one
    // of them missing.
    f.Add(expense ? QStringLiteral("GheymateVahed") : QStringLiteral("Fee"), QStringLiteral("TextBox"))
        ->SetFormat(QStringLiteral("#,###"));
    // On these lines res2f holds a reference to the accounting side: the expense detail here, the
    // location for assets below. On the ordinary purchase line the same column holds the
    // operations mode, 1 or 2, so it must not be read without knowing the layout.
    if (expense) {
        f.Add(QStringLiteral("res2f->") + expenses + QStringLiteral(".AgentDetailDesc as Hazine"),
              QStringLiteral("DataCombo"))
            ->SetCaption(QStringLiteral("ممشخصات هزينه"));
    } else {
        f.Add(QStringLiteral("Res4f->") + agents + QStringLiteral(".AmvalDsc as AmvalDsc"), QStringLiteral("DataCombo"))
            ->SetCaption(QStringLiteral("نوع اموال"));
        f.Add(QStringLiteral("res2f->") + details + QStringLiteral(".MahalEsteghrar as MahalEsteghrar"),
              QStringLiteral("DataCombo"))
            ->SetCaption(QStringLiteral("محل استقرار"));
    }
    f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نام کامل کالا"));
    f.Add(QStringLiteral("Res3f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مشخصات فني کالا"));
    f.Add(QStringLiteral("Res5f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
}

// The current line's cost-centre allocation: one row per line.
void frmFactorFrame::buildAllocation()
{
    // Hangs the allocation under the lines view, so it follows the current line through
    // FactorHaID.
    DataViewCost = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewCost;
    dv->Init(m_costHosts[0], nullptr, m_costHosts[1], nullptr, 15);
    dv->SetTableName(QStringLiteral("tReceiver"));
    dv->SetParent(DataViewFactorHa);
    dv->SetEditInGrid(true);
    // The key does not end in "SN": a new row is numbered in the site's
    // fraction rather than saved under the bare identifier.
    dv->SetNewKeyFraction(gIdentifier);
    // The right is taken from the lines table and not from tReceiver: who may edit a line may also
    // edit its allocation.
    dv->SetAccessRight(viewRight(QStringLiteral("tFactorHa")));
    const QString costs = dv->AddJoin(QStringLiteral("tReceiver"), 1, QStringLiteral("vw_Cost"),
                                      QStringLiteral("CostCenterID"), QStringLiteral("CostID"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ReceiverID"), QString(), gKeyFieldMode);
    f.Add(QStringLiteral("FactorHaID"), QString(), 1);
    f.Add(QStringLiteral("CostCenterID->") + costs + QStringLiteral(".CostDesc"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("مرکز ارزش"));
    rowkit::Field *quantity = f.Add(QStringLiteral("qnty"), QStringLiteral("TextBox"));
    quantity->SetCaption(QStringLiteral("تعداد"));
    quantity->SetFormat(QStringLiteral("#,###"));
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        // Refusing a new row while one exists is what keeps the allocation to one row per line. To
        // allocate differently, the user edits or deletes the row that is there.
        if (command == rowkit::cmdNew && DataViewCost->HasRows())
            cancel = true;
    });
    dv->Refresh();
}

// Gives the key of the current line, or an invalid value when the tab is not built, the list is
// empty, or the key is empty or smaller than one whole unit. Callers test isValid before they use
// it.
QVariant frmFactorFrame::currentLine() const
{
    if (!DataViewFactorHa || !DataViewFactorHa->HasRows())
        return {};
    const QVariant key = DataViewFactorHa->CurrentRecord().value(u"FactorHaSN");
    return rowkit::isEmptyValue(key) || Key::fromVariantOrZero(key).units() < Key::One ? QVariant() : key;
}

// Shows or hides the columns that depend on the invoice type. It reads Flags, so these must be up
// to date for the current invoice before it is called.
void frmFactorFrame::lineShown()
{
    if (!DataViewFactorHa)
        return;
    rowkit::Grid *grid = DataViewFactorHa->FlexGrid();
    if (!grid)
        return;
    const auto hide = [grid](const char *column, bool hidden) {
        // The layouts do not share all columns. A negative index means this one lacks the column,
        // and it is passed over.
        if (const int c = grid->ColIndex(QString::fromLatin1(column)); c >= 0)
            grid->SetColHidden(c, hidden);
    };
    // Two conditions must both hold: the family works with orders, and the current invoice type
    // allows them. Either one missing hides the order number.
    hide("SefareshNo", !(m_config.orders && Flags.orders));
    hide("KalaName", !Flags.freeName);
}

// Sets the line amount to quantity times unit price, for example 3 x 1500 = 4500. It is called
// while typing and again before a save, so it must give the same result however often it runs.
void frmFactorFrame::unitPriceTyped()
{
    if (!editing(DataViewFactorHa) || m_config.typedLineAmounts || !m_config.operations)
        return;
    rowkit::FieldCollection &f = DataViewFactorHa->Fields();
    const QVariant quantity = f(QStringLiteral("Tedad"))->Value(), fee = f(QStringLiteral("Fee"))->Value();
    // An empty quantity or price is not treated as zero, so a typed amount survives until both are
    // present. With several operations the line's own amount is kept empty, and a calculated one
    // must not fill it again.
    if (rowkit::isEmptyValue(quantity) || rowkit::isEmptyValue(fee) || optTedad->isChecked())
        return;
    const Decimal amount = Decimal::fromVariantOrZero(quantity) * Decimal::fromVariantOrZero(fee);
    // Written only when it differs, which spares needless field changes. An empty amount reads as
    // zero here, so a product of zero leaves it empty.
    if (Decimal::fromVariantOrZero(f(QStringLiteral("GheymateVahed"))->Value()) != amount)
        f(QStringLiteral("GheymateVahed"))->SetValue(QVariant::fromValue(amount));
}

// Switches a line between one operation (1) and several (2). Say a line has an operation and the
// amount 4500: mode 2 puts both aside, empties and locks the fields, and mode 1 brings them back
// and opens the fields again.
void frmFactorFrame::operationsMode(int mode)
{
    if (!editing(DataViewFactorHa) || !m_config.operations)
        return;
    rowkit::FieldCollection &f = DataViewFactorHa->Fields();
    // What is put aside belongs to the line being edited.
    const QString line = DataViewFactorHa->CurrentKey();
    rowkit::Field *operation = f(QStringLiteral("NoeAmaliatID")), *amount = f(QStringLiteral("GheymateVahed"));
    if (mode == 2) {
        // Clicking mode 2 a second time finds both fields empty already. Without this test the
        // empty values would replace the ones put aside, and going back to mode 1 would restore
        // nothing.
        if (!rowkit::isEmptyValue(operation->Value()) || !rowkit::isEmptyValue(amount->Value()))
            m_putAside.insert(line, {operation->Value(), amount->Value()});
        operation->SetValue(QVariant());
        amount->SetValue(QVariant());
    } else if (m_putAside.contains(line)) {
        // take also removes the entry, so values are restored once. A later click on mode 1 finds
        // nothing kept and does not overwrite what the user has typed since.
        const PutAside kept = m_putAside.take(line);
        operation->SetValue(kept.operation);
        amount->SetValue(kept.amount);
    }
    f(QStringLiteral("res2f"))->SetValue(QString::number(mode));
    // Locked for changes and for new rows alike, since the line may be in either state. Calling
    // with mode 1 lifts both locks, even when nothing had been put aside.
    operation->SetLockUpdate(mode == 2);
    operation->SetLockInsert(mode == 2);
    amount->SetLockUpdate(mode == 2);
    amount->SetLockInsert(mode == 2);
}

// Completes a line after its goods item is chosen: the full name from the combo's text and the
// unit from the database. It does nothing outside editing or when no goods item is set.
void frmFactorFrame::goodsLeft()
{
    if (!editing(DataViewFactorHa))
        return;
    rowkit::FieldCollection &f = DataViewFactorHa->Fields();
    const QVariant goods = f(QStringLiteral("KalaID"))->Value();
    if (rowkit::isEmptyValue(goods))
        return;
    // Only an empty name is filled, so a name the user has typed or changed is kept, even when
    // another goods item is chosen later.
    if (rowkit::isEmptyValue(f(QStringLiteral("Res1f"))->Value()) && dbcKalaID)
        f(QStringLiteral("Res1f"))->SetValue(dbcKalaID->currentText());
    QVariantList out;
    gMainConnection->CallSP(QStringLiteral("_sp_GetVahedeSanjesh"), {goods}, out);
    // No answer and a zero answer both count as a goods item without a unit. In that case the unit
    // already on the line is left in place.
    const Key unit = out.isEmpty() ? Key() : Key::fromVariantOrZero(out.first());
    if (!unit.isZero())
        f(QStringLiteral("VahedeSanjeshID"))->SetValue(QVariant::fromValue(unit));
    // Set both ways on each call: a goods item with a unit of its own locks the field, and
    // changing to one without a unit must lift the lock the previous item left behind.
    f(QStringLiteral("VahedeSanjeshID"))->SetLockUpdate(!unit.isZero());
    f(QStringLiteral("VahedeSanjeshID"))->SetLockInsert(!unit.isZero());
    // Where the unit is chosen on the line, a goods item without one leaves
    // the unit open.
    if (m_config.typedLineAmounts || m_config.unitLines != invoices::FactorConfig::UnitLines::None)
        if (QWidget *box = f(QStringLiteral("VahedeSanjeshID"))->Component())
            box->setEnabled(unit.isZero());
}

// Lets the user take a line from the supplier's open orders and copies its goods, name, unit and
// quantity into the line being edited. The line is not saved here; that remains a separate step
// with its own checks in lineCommand.
void frmFactorFrame::PickOrderLine()
{
    if (!editing(DataViewFactorHa))
        return;
    rowkit::Grid *grid = DataViewFactorHa->FlexGrid();
    // The cell still has an open editor when its button is pressed. It is closed without keeping
    // its text, so that this cannot land on top of the picked values.
    grid->cancelEdit();
    const rowkit::Record header = DataViewFactor->CurrentRecord();
    rowkit::FieldCollection &f = DataViewFactorHa->Fields();
    frmSelectSefaresh picker(this);
    picker.Load();
    picker.setWindowTitle(QStringLiteral("انتخاب از سفارش هاي باز %1 براي ثبت فاكتور")
                              .arg(dbcSaderKonandehID ? dbcSaderKonandehID->currentText() : QString()));
    // Supplier, invoice type and date come from the invoice header and are set before cmdOk_Click
    // is called. The order line already on the invoice line is selected after that, and exec comes
    // last.
    picker.pPeymankarSN = Key::fromVariantOrZero(header.value(u"SaderKonandehID"));
    picker.pNoeFactorSN = Key::fromVariantOrZero(header.value(u"NoeFactorID"));
    picker.pDateFactor = header.text(u"Date");
    picker.cmdOk_Click();
    const Key current = Key::fromVariantOrZero(f(QStringLiteral("SefareshHaID"))->Value());
    if (!current.isZero())
        picker.SetSelectedSN(current);
    picker.exec();
    // "انصراف" leaves the line as it was.
    if (!picker.blnOk || picker.SelectedSN().isZero())
        return;
    const rowkit::Record row = picker.CurrentLine();
    f(QStringLiteral("SefareshHaID"))->SetValue(QVariant::fromValue(picker.SelectedSN()));
    f(QStringLiteral("SefareshNo"))->SetValue(row.value(u"SefareshNO"));
    f(QStringLiteral("KalaID"))->SetValue(row.value(u"KalaID"));
    rowkit::Field *quantity = f(QStringLiteral("Tedad"));
    // The lower limit is in place before the value is set. The quantity starts at the row's
    // Mandeh, and unlike PickReceipt no upper limit is set here.
    quantity->SetMinValue(QVariant::fromValue(Decimal()), true);
    quantity->SetValue(row.value(u"Mandeh"));
    f(QStringLiteral("KalaID"))->Refresh();
    // As in goodsLeft, a full name already on the line is kept. The fallback here is the name from
    // the order line and not the combo's text.
    if (rowkit::isEmptyValue(f(QStringLiteral("Res1f"))->Value()))
        f(QStringLiteral("Res1f"))->SetValue(row.value(u"Kala"));
    QVariantList out;
    gMainConnection->CallSP(QStringLiteral("_sp_GetVahedeSanjesh"), {row.value(u"KalaID")}, out);
    // A goods item without a unit leaves the unit on the line unchanged. Unlike goodsLeft, this
    // does not lock or unlock the field.
    if (!out.isEmpty() && !Key::fromVariantOrZero(out.first()).isZero())
        f(QStringLiteral("VahedeSanjeshID"))->SetValue(out.first());
    // The cursor goes to what the user has to fill in next: the goods when the order line names
    // none, otherwise the quantity.
    const int col =
        grid->ColIndex(rowkit::isEmptyValue(row.value(u"KalaID")) ? QStringLiteral("KalaID") : QStringLiteral("Tedad"));
    grid->setFocus();
    if (col >= 0)
        grid->SetCol(col);
}

// Handles two commands of the lines view. Print runs the report instead of the view's own print;
// save collects the messages for the family's kind of line, shows them and refuses the save if
// there are any. Other commands pass untouched.
void frmFactorFrame::lineCommand(int command, bool &cancel)
{
    if (command == rowkit::cmdPrint) {
        DataViewFactorHa->IgnoreDefaultAction();
        mdlKelvandar::InitReportManBaseData();
        if (gReportMan)
            gReportMan->ShowReport(QStringLiteral("Factor_Full"), QString(), {currentInvoice()});
        return;
    }
    if (command != rowkit::cmdSave)
        return;
    rowkit::FieldCollection &f = DataViewFactorHa->Fields();
    const Key invoice = Key::fromVariantOrZero(currentInvoice());
    // Gathers the named fields into a map for the checks and leaves out columns the layout lacks.
    // This way one list can name both Fee and GheymateVahed, although a unit petty-cash line has
    // only one of them.
    const auto lineOf = [&f](std::initializer_list<const char *> columns) {
        QVariantMap line;
        for (const char *column : columns)
            if (rowkit::Field *field = f(QString::fromLatin1(column)))
                line.insert(QString::fromLatin1(column), field->Value());
        return line;
    };
    QStringList messages;
    if (m_config.typedLineAmounts) {
        messages = invoices::lines::pettyCashLineMessages(lineOf({"GheymateVahed", "KalaID", "VahedeSanjeshID"}));
    } else if (m_config.unitLines != invoices::FactorConfig::UnitLines::None) {
        const QVariantMap line =
            lineOf({"Fee", "GheymateVahed", "KalaID", "VahedeSanjeshID", "res2f", "Res4f", "SefareshHaID"});
        // The order check comes first, so its messages are shown before those about the line
        // itself.
        if (m_config.orders)
            messages = invoices::lines::orderMessages(gMainConnection->db(), invoice,
                                                      line.value(QStringLiteral("SefareshHaID")));
        messages += invoices::unitcash::lineMessages(m_config.family, gKelvandarSN, line);
    } else {
        // The amount is worked out again before the check, so the line is judged and saved with
        // the product of its latest quantity and unit price.
        unitPriceTyped();
        messages = invoices::lines::purchaseLineMessages(
            gMainConnection->db(), invoice,
            lineOf({"res2f", "NoeAmaliatID", "SefareshHaID", "GheymateVahed", "KalaID", "VahedeSanjeshID"}));
    }
    // The goods and its unit are told in a plain box on the purchase
    // screen, every other message as an error.
    const bool purchase = !m_config.typedLineAmounts && m_config.unitLines == invoices::FactorConfig::UnitLines::None;
    for (const QString &m : std::as_const(messages)) {
        // The two messages are recognised by their exact text, including the double space in the
        // first. If the wording changes in invoices::lines, it must change here too, or they will
        // appear as errors.
        if (purchase && (m == QStringLiteral("نام كالا  خالي ميباشد") || m == QStringLiteral("واحد كالا خالي ميباشد")))
            mdlTemplate::MsgBox(m);
        else
            error(m);
    }
    // All messages have been shown one after another by now. A single one is enough to refuse the
    // save, also when it appeared in the plain box.
    cancel = !messages.isEmpty();
}

// Links the current line to a warehouse receipt picked from those left for the same goods and
// supplier. The line must have its goods set, because the search is made by them.
void frmFactorFrame::PickReceipt()
{
    if (!editing(DataViewXSanad))
        return;
    const rowkit::Record line = DataViewFactorHa->CurrentRecord();
    if (rowkit::isEmptyValue(line.value(u"KalaID"))) {
        error(QStringLiteral("شرح كالا براي اتصال به انبار خالي است"));
        return;
    }
    DataViewXSanad->FlexGrid()->cancelEdit();
    const rowkit::Record header = DataViewFactor->CurrentRecord();
    QVariantList party, group;
    // The header holds the supplier and the invoice type, while the picker needs the matching
    // party and the group of the type. Both are looked up here; a missing party is passed on as a
    // zero key.
    gMainConnection->CallSP(QStringLiteral("_sp_GetTarafeSanadePeymankar"), {header.value(u"SaderKonandehID")}, party);
    gMainConnection->CallSP(QStringLiteral("_sp_Get_NoeFactor_Group"), {header.value(u"NoeFactorID")}, group);
    frmSelectResidFactor picker(this);
    picker.setWindowTitle(QStringLiteral("انتخاب رسيد انبار"));
    // The group is the third value the procedure returns. With fewer than three values the picker
    // gets 0, and further down the link's Res2f stays empty for the same reason.
    picker.SelectRadifeSanad(Key::fromVariantOrZero(line.value(u"FactorHaSN")),
                             party.isEmpty() ? Key() : Key::fromVariantOrZero(party.first()),
                             Key::fromVariantOrZero(line.value(u"KalaID")),
                             qint16(group.size() < 3 ? 0 : invoices::receipts::sumGroup(group.at(2))));
    picker.exec();
    // A zero key means that nothing was picked. Returning before any field is touched leaves the
    // link row as it was.
    if (picker.SelectedSN.isZero())
        return;
    const rowkit::Record row = picker.CurrentRow();
    rowkit::FieldCollection &f = DataViewXSanad->Fields();
    f(QStringLiteral("RadifeSanadID"))->SetValue(row.value(u"RadifeSanadSN"));
    f(QStringLiteral("AnbarID"))->SetValue(row.value(u"AnbarID"));
    f(QStringLiteral("Shomareh"))->SetValue(row.value(u"Shomareh"));
    rowkit::Field *quantity = f(QStringLiteral("Meghdar"));
    quantity->SetMinValue(QVariant::fromValue(Decimal()), true);
    // The limits are set before the value. If 40 are left on the receipt, the quantity starts at
    // 40 and can be lowered but not raised, so a link cannot take more than the picker showed as
    // left.
    quantity->SetMaxValue(row.value(u"MegdareMandeh"));
    quantity->SetValue(row.value(u"MegdareMandeh"));
    // The picker shows the date with slashes, but the field takes the digits alone: 1400/01/05
    // becomes 14000105.
    f(QStringLiteral("Date"))->SetValue(row.text(u"Date_Text").remove(u'/'));
    f(QStringLiteral("Res2f"))->SetValue(group.size() < 3 ? QVariant() : group.at(2));
    rowkit::Grid *grid = DataViewXSanad->FlexGrid();
    grid->setFocus();
    if (const int col = grid->ColIndex(QStringLiteral("Meghdar")); col >= 0)
        grid->SetCol(col);
}

// Compares the line's quantity with the sum of its receipt links. For 10 invoiced and 7 linked it
// shows 10, 7 and a difference of 3; the difference is negative when more is linked than invoiced.
// Nothing is changed.
void frmFactorFrame::cmdSumResid_Click()
{
    const QVariant line = currentLine();
    if (!line.isValid())
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("_sp_Get_FactorHa_SumResid"),
                                                                 {{QStringLiteral("FactorHaSN"), line}});
    const Decimal quantity = Decimal::fromVariantOrZero(r.output(u"Tedad")),
                  linked = Decimal::fromVariantOrZero(r.output(u"Meghdar"));
    mdlTemplate::MsgBox(QStringLiteral("مقدار فاكتور : \t%1\nمجموع رسيد : \t%2\nمغايرت : \t\t%3")
                            .arg(quantity.toString(), linked.toString(), (quantity - linked).toString()),
                        Information | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("توجه"));
}

void frmFactorFrame::cmdSearchResid_Click()
{
    const auto number =
        rowkit::Prompts::inputBox(QStringLiteral("شماره رسيد مورد نظر را وارد كنيد"), QStringLiteral("دريافت اطلاعات"));
    // A cancelled box gives no value at all and a confirmed one may be blank; both end here
    // without a search. Spaces around the number are cut off before it is looked up.
    if (!number || number->trimmed().isEmpty())
        return;
    mdlTemplate::MsgBox(invoices::store::receiptSearchMessage(gMainConnection->db(), number->trimmed()),
                        Information | MsgBoxRight | MsgBoxRtlReading);
}
