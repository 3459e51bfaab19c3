/*
 * Shows and edits production contracts with their rows, payments, duties, parameters, deliveries
 * and warehouse receipts. The constructor lays out the tabs and records the host widgets in
 * m_hosts, then builds the contract view, and after it the seven child views, which hang from the
 * contract or from the contract row. Signals of the views drive the rest: contractCommand() and
 * totalsLeft() keep the payable amount in step with total and discount, rowSave() can stop a save,
 * and PickReceipt() fills a receipt link from a picker dialog. Several methods test tab positions
 * by number, so the order in which tabs are added matters.
 */
#include "suppliers/screens/frmGharardad.h"

#include "db/Bind.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/PickColumn.h"
#include "framework/mdlTemplate.h"
#include "suppliers/screens/frmSelectResidFactor.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/MdiInstance.h"
#include "shell/RowOfKey.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "suppliers/ProductionContracts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// The hosts of the seven child views: grid, command bar, navigation.
enum Child { ContractParams, Rows, Payments, Duties, RowParams, Deliveries, Receipts };

using db::kv;

// States 1 and 2 are the ones treated as an open edit throughout this screen; a null view counts
// as not editing.
bool editing(const CXDataView *dv)
{
    return dv && (dv->State() == 1 || dv->State() == 2);
}

// Runs a procedure with one argument and returns its first output value. With no output the result
// is an invalid QVariant, which toInt() turns into 0.
QVariant calledOutput(const QString &procedure, const QVariant &argument)
{
    QVariantList out;
    gMainConnection->CallSP(procedure, {argument}, out);
    return out.isEmpty() ? QVariant() : out.first();
}

} // namespace

frmGharardad::frmGharardad(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Gharardad.htm"))
{
    setObjectName(QStringLiteral("frmGharardad"));
    setWindowTitle(QStringLiteral("قرارداد / تفاهم نامه"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    const auto frame = [this](Child child, const QString &title, QWidget *parent) {
        // Points into m_hosts, so building the frame also records its three hosts. buildChildren()
        // reads them from there, so every frame must be made before it runs.
        QWidget **h = m_hosts[child];
        return viewFrame(QStringLiteral("fra%1").arg(int(child)), title, &h[0], &h[1], &h[2], parent);
    };
    sstBase = new QTabWidget(this);
    sstBase->setObjectName(QStringLiteral("sstBase"));
    // Positions count from 0 in the order added: duties 0, payments 1, contract parameters 2,
    // contract information 3, list of contracts 4. The constructor and baseTabChanged() use these
    // numbers, so a tab put in between means changing them too.
    sstBase->addTab(frame(Duties, QString(), sstBase), QStringLiteral("عوارض قرارداد"));
    sstBase->addTab(frame(Payments, QString(), sstBase), QStringLiteral("زمانبندي پرداخت"));
    sstBase->addTab(frame(ContractParams, QString(), sstBase), QStringLiteral("پارامترهاي قرارداد"));

    auto *information = new QWidget(sstBase);
    auto *infoLayout = new QVBoxLayout(information);
    auto *picDetails = new QWidget(information);
    picDetails->setObjectName(QStringLiteral("picDetails"));
    ms1 = new QLineEdit(information);
    ms1->setObjectName(QStringLiteral("ms1"));
    ms2 = new QLineEdit(information);
    ms2->setObjectName(QStringLiteral("ms2"));
    auto *amounts = new QHBoxLayout;
    amounts->addWidget(new QLabel(QStringLiteral("جمع كل (ريال)"), information));
    amounts->addWidget(ms1);
    amounts->addWidget(new QLabel(QStringLiteral("مبلغ قابل پرداخت"), information));
    amounts->addWidget(ms2);
    amounts->addStretch(1);
    // These two boxes only mirror the contract's total and payable amount; showAmounts() copies
    // the text in, and the user edits the real fields in the details area.
    for (QLineEdit *box : {ms1, ms2})
        box->setReadOnly(true);
    SSTab2 = new QTabWidget(information);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    auto *rowsPage = new QWidget(SSTab2);
    auto *rowsLayout = new QHBoxLayout(rowsPage);
    rowsLayout->addWidget(frame(Rows, QString(), rowsPage), 3);
    sstChild2 = new QTabWidget(rowsPage);
    sstChild2->setObjectName(QStringLiteral("sstChild2"));
    // Row parameters are tab 0, deliveries tab 1 and receipts tab 2. The receipt picker tests for
    // index 2 in two places.
    sstChild2->addTab(frame(RowParams, QString(), sstChild2), QStringLiteral("پارامترهاي رديف قرارداد"));
    sstChild2->addTab(frame(Deliveries, QString(), sstChild2), QStringLiteral("زمانبندي تحويل"));
    sstChild2->addTab(frame(Receipts, QString(), sstChild2), QStringLiteral("رسيدهاي انبار"));
    rowsLayout->addWidget(sstChild2, 2);
    SSTab2->addTab(rowsPage, QStringLiteral("رديفهاي قرارداد"));
    infoLayout->addWidget(picDetails);
    infoLayout->addLayout(amounts);
    infoLayout->addWidget(SSTab2, 1);
    sstBase->addTab(information, QStringLiteral("اطلاعات قرارداد"));

    // The contracts' grid on its own tab; their command and navigation bars
    // stay under the tabs, for the form tabs too.
    auto *list = new QWidget(sstBase);
    QWidget *picGrid;
    LayOutGridBox(list, &picGrid, nullptr, nullptr);
    picGrid->setObjectName(QStringLiteral("picGrid"));
    sstBase->addTab(list, QStringLiteral("ليست قراردادها"));

    auto *picCommands = new QWidget(this);
    picCommands->setObjectName(QStringLiteral("picCommands"));
    m_navigation = new QWidget(this);
    m_navigation->setObjectName(QStringLiteral("picNavigation"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstBase, 1);
    layout->addWidget(picCommands);
    layout->addWidget(m_navigation);

    // Without a connection the screen is left as an empty layout: no view is built, no signal is
    // connected, and the tab stays the first one.
    if (!gMainConnection)
        return;
    // The contract view must exist before buildChildren(), which hands it to the child views as
    // their parent. Its own refresh comes last, once the children are attached.
    buildContract(picGrid, picDetails, picCommands, m_navigation);
    buildChildren();
    DataViewGharardad->Refresh();
    // Connected before the index is set, so the switch to the contract list already goes through
    // baseTabChanged(). QTabWidget signals only a real change of index, and the direct call below
    // sets the navigation bar for tab 4 in either case.
    connect(sstBase, &QTabWidget::currentChanged, this, &frmGharardad::baseTabChanged);
    sstBase->setCurrentIndex(4);
    sstChild2->setCurrentIndex(2);
    baseTabChanged(4);
    showAmounts(true);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    // Listed from the bottom of the tree upwards: the three views under the contract row come
    // before the row view, and the contract view is last. A new view belongs ahead of its parent.
    EndsViews({DataViewGharardadHaXSanad, DataViewZamanbandieTahvil, DataViewGharardadHaXParam,
               DataViewAvarezeGharardad, DataViewZamanbandiePardakht, DataViewGharardadHa, DataViewGharardadXParam,
               DataViewGharardad});
}

frmGharardad *frmGharardad::DefaultInstance(QMdiArea *area)
{
    return mdiInstance<frmGharardad>(area);
}

void frmGharardad::buildContract(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation)
{
    DataViewGharardad = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewGharardad;
    dv->Init(grid, details, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tGharardad"));
    // A contract is edited in the details area, unlike its child views, which are edited in their
    // grids.
    dv->SetEditInGrid(false);
    // Deleting a contract goes through a procedure named by the production module.
    dv->SetDeleteSPName(suppliers::production::deleteProcedure());
    dv->SetSQLOrderBy(QStringLiteral("tGharardad.GharardadNO"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tGharardad")));
    // SubUnitCondition() receives this list along with the column, and the list goes to SetWhere()
    // with the finished text, so the values stay matched to the condition's placeholders. An empty
    // condition adds nothing; otherwise a condition X gives "tGharardad.IsProduction = 1 AND X".
    QVariantList params;
    QString where = QStringLiteral("tGharardad.IsProduction = 1");
    if (const QString subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("tGharardad.res1f"), params);
        !subUnits.isEmpty())
        where += QStringLiteral(" AND ") + subUnits;
    dv->SetWhere(where, params);

    rowkit::FieldCollection &f = dv->Fields();
    // Returns the field so that further settings can be chained onto the call.
    const auto caption = [](rowkit::Field *field, const QString &text) {
        field->SetCaption(text);
        return field;
    };
    // Adds a money field with thousands separators: 1234567 shows as 1,234,567.
    const auto amount = [&](const char *column, const QString &text, int mode) {
        rowkit::Field *a = caption(f.Add(QString::fromLatin1(column), QStringLiteral("TextBox"), mode), text);
        a->SetFormat(QStringLiteral("#,##0"));
        return a;
    };
    f.Add(QStringLiteral("GharardadSN"), QString(), gKeyFieldMode)->SetDefaultValue(kv(gIdentifier));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(kv(gKelvandarSN));
    caption(f.Add(QStringLiteral("GharardadNO"), QStringLiteral("TextBox")), QStringLiteral("شماره قرارداد"));
    caption(f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox")), QStringLiteral("عنوان قرارداد"));
    caption(f.Add(QStringLiteral("NoeGharardadID"), QStringLiteral("DataCombo")), QStringLiteral("نوع قرارداد"));
    // The contract stores TarafeGharardadID, while the screen shows tPeymankar.Sharh under the
    // name TarafeGharardad.
    rowkit::Field *supplier = caption(
        f.Add(QStringLiteral("TarafeGharardadID->tPeymankar.Sharh AS TarafeGharardad"), QStringLiteral("DataCombo")),
        QStringLiteral("طرف قرارداد"));
    // Offers only parties linked to the current KelvandarID with Res2f = 1. The key is bound to
    // the question mark rather than written into the SQL.
    supplier->SetComboWhere(QStringLiteral("tPeymankar.PeymankarSN IN (SELECT PeymankarID FROM tKelvandarXPeymankar"
                                           " WHERE tKelvandarXPeymankar.Res2f = 1 AND KelvandarID = ?)"),
                            {kv(gKelvandarSN)});
    caption(f.Add(QStringLiteral("AzDate"), QStringLiteral("TextBox"), 2), QStringLiteral("از تاريخ"));
    caption(f.Add(QStringLiteral("TaDate"), QStringLiteral("TextBox"), 2), QStringLiteral("تا تاريخ"));
    // Total, discount and payable belong together: totalsLeft() computes Mablagh from the other
    // two, and showAmounts() copies the first and last into the read-only boxes.
    amount("JameKol", QStringLiteral("جمع كل (ريال)"), 1);
    amount("Takhfif", QStringLiteral("تخفيف (ريال)"), 1);
    amount("Mablagh", QStringLiteral("مبلغ قابل پرداخت"), 0);
    QStringList states = suppliers::production::statusCaptions();
    rowkit::Field *state = caption(f.Add(QStringLiteral("Vaziyat"), QStringLiteral("Frame(%1)").arg(states.join(u','))),
                                   QStringLiteral("وضعيت"));
    // Options are numbered from 1, so with three captions the stored values are 1, 2 and 3, and
    // the default of 1 is the first caption. Reordering the captions would change the meaning of
    // stored values.
    state->SetOptionBase(1);
    state->SetDefaultValue(1);
    // New contracts get a sub-unit derived from the codes visible to this user, the same column
    // the filter above narrows by.
    f.Add(QStringLiteral("res1f"), QString(), 1)
        ->SetDefaultValue(suppliers::production::defaultSubUnit(mdlUserspj::VisibleSubUnitCodes()));
    // Matches the filter on IsProduction; a new contract without this value would not show in this
    // screen's own list.
    f.Add(QStringLiteral("IsProduction"), QString(), 1)->SetDefaultValue(1);
    f.Add(QStringLiteral("iUserid"), QString(), 1)->SetDefaultValue(gUserID);

    connect(dv, &CXDataView::CommandClick, this, &frmGharardad::contractCommand);
    // Save and abort both end the edit, so the read-only amounts come back with the values the
    // fields now hold.
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int command) {
        if (command == rowkit::cmdSave || command == rowkit::cmdAbort)
            showAmounts(true);
        ClsManiFest::ChangeCtlContainer_DataView(this);
    });
    // Moving to another contract refreshes the amounts. During an edit they stay hidden, as
    // contractCommand() left them.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) {
        if (!editing(DataViewGharardad))
            showAmounts(true);
    });
    // editingFinished fires on Enter and on loss of focus, so the payable amount follows as soon
    // as the user leaves the total. A component that isn't a line edit is skipped.
    if (auto *total = qobject_cast<QLineEdit *>(f(QStringLiteral("JameKol"))->Component()))
        connect(total, &QLineEdit::editingFinished, this, [this] { totalsLeft(true); });
    if (auto *discount = qobject_cast<QLineEdit *>(f(QStringLiteral("Takhfif"))->Component()))
        connect(discount, &QLineEdit::editingFinished, this, [this] { totalsLeft(false); });
}

// Shared setup for the seven child views: editing in the grid, access right taken from the table
// name, key field and parent. The caller adds the remaining fields, among them the column that
// points to the parent, and refreshes the view later.
CXDataView *frmGharardad::childView(const char *table, QWidget *const hosts[3], CXDataView *parent)
{
    CXDataView *dv = mdlTemplate::NewXDataView(gMainConnection, this);
    dv->Init(hosts[0], nullptr, hosts[1], hosts[2], 15);
    dv->SetTableName(QString::fromLatin1(table));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QString::fromLatin1(table)));
    // The key column's name is the table name without its first letter, plus SN: tGharardadHa
    // gives GharardadHaSN. A table that doesn't follow this pattern can't be passed here.
    dv->Fields()
        .Add(QString::fromLatin1(table).mid(1) + QStringLiteral("SN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(kv(gIdentifier));
    dv->SetParent(parent);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    return dv;
}

void frmGharardad::buildChildren()
{
    // Like the helper in buildContract(), returns the field for chaining.
    const auto caption = [](rowkit::Field *field, const QString &text) {
        field->SetCaption(text);
        return field;
    };
    // Under the contract.
    DataViewGharardadXParam = childView("tGharardadXParam", m_hosts[ContractParams], DataViewGharardad);
    {
        rowkit::FieldCollection &f = DataViewGharardadXParam->Fields();
        f.Add(QStringLiteral("GharardadID"), QString(), 1);
        f.Add(QStringLiteral("GharardadParamID"), QStringLiteral("DataCombo"));
        caption(f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox")), QStringLiteral("مقدار"));
    }
    // The row view is created before the views further down that take it as their parent.
    DataViewGharardadHa = childView("tGharardadHa", m_hosts[Rows], DataViewGharardad);
    {
        CXDataView *dv = DataViewGharardadHa;
        // The goods text and the unit lookup below both read columns of vw_aKala, so they depend
        // on this join.
        dv->AddJoin(QStringLiteral("tGharardadHa"), 1, QStringLiteral("vw_aKala"), QStringLiteral("KalaID"),
                    QStringLiteral("KalaSN"));
        rowkit::FieldCollection &f = dv->Fields();
        f.Add(QStringLiteral("GharardadId"), QString(), 1);
        // Stores KalaID but shows code and description together: code 12 with description Bolt
        // reads "12 - Bolt". The cast is there because the code is joined to text.
        rowkit::Field *goods =
            f.Add(QStringLiteral("KalaID->{CAST(vw_aKala.KalaCode AS VARCHAR(30)) || ' - ' || vw_aKala.Dsc} AS Kala"),
                  QStringLiteral("DataCombo"));
        goods->SetCaption(QStringLiteral("كالا"));
        // Limits the choices to active goods.
        goods->SetComboWhereCondition(QStringLiteral("IsActive = 1"));
        caption(f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox")), QStringLiteral("تعداد"));
        // The unit comes from the goods by a subquery, so it is shown but can't be typed in.
        caption(f.Add(QStringLiteral(
                          "{(SELECT u.Dsc FROM vw_aVahedeSanjesh u WHERE u.VahedeSanjeshSN = vw_aKala.VahedeSanjeshID)}"
                          " AS Vahed"),
                      QStringLiteral("TextBox <Disabled>")),
                QStringLiteral("واحد"));
        caption(f.Add(QStringLiteral("Vazn"), QStringLiteral("TextBox")), QStringLiteral("وزن"));
        caption(f.Add(QStringLiteral("Taghrib"), QStringLiteral("TextBox")), QStringLiteral("تقريب"));
        caption(f.Add(QStringLiteral("Ojrat"), QStringLiteral("TextBox")), QStringLiteral("بهاي واحد"));
        // Only a save is checked; rowSave() sets cancel to stop it, and other commands pass
        // through untouched.
        connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
            if (command == rowkit::cmdSave)
                rowSave(cancel);
        });
    }
    DataViewZamanbandiePardakht = childView("tZamanbandiePardakht", m_hosts[Payments], DataViewGharardad);
    {
        rowkit::FieldCollection &f = DataViewZamanbandiePardakht->Fields();
        f.Add(QStringLiteral("GharardadID"), QString(), 1);
        // Restricts the expenses offered to those marked for contracts.
        f.Add(QStringLiteral("HazinehID"), QStringLiteral("DataCombo"))
            ->SetComboWhereCondition(QStringLiteral("tHazineh.res2f = 1 AND tHazineh.IN_Gharardad = 1 "));
        caption(f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2), QStringLiteral("تاريخ پرداخت"));
        rowkit::Field *how = caption(f.Add(QStringLiteral("NahvehPardakht"), QStringLiteral("Frame (چك,نقدي)")),
                                     QStringLiteral("نحوه پرداخت"));
        how->SetDefaultValue(0);
        caption(f.Add(QStringLiteral("ShomarehCheque"), QStringLiteral("TextBox")), QStringLiteral("شماره چك"));
        caption(f.Add(QStringLiteral("ChequeDate"), QStringLiteral("TextBox"), 2), QStringLiteral("تاريخ چك"));
        caption(f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox")), QStringLiteral("مبلغ"))
            ->SetFormat(QStringLiteral("#,##0"));
        caption(f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox")), QStringLiteral("توضيحات"));
    }
    DataViewAvarezeGharardad = childView("tAvarezeGharardad", m_hosts[Duties], DataViewGharardad);
    {
        rowkit::FieldCollection &f = DataViewAvarezeGharardad->Fields();
        f.Add(QStringLiteral("GharardadID"), QString(), 1);
        f.Add(QStringLiteral("NoeAvarezID"), QStringLiteral("DataCombo"));
        caption(f.Add(QStringLiteral("Mablagh"), QStringLiteral("TextBox")), QStringLiteral("مبلغ"))
            ->SetFormat(QStringLiteral("#,##0"));
    }
    // Under the contract row.
    DataViewGharardadHaXParam = childView("tGharardadHaXParam", m_hosts[RowParams], DataViewGharardadHa);
    {
        rowkit::FieldCollection &f = DataViewGharardadHaXParam->Fields();
        // From here on the link column points to the contract row, not to the contract as in the
        // views above.
        f.Add(QStringLiteral("GharardadHaID"), QString(), 1);
        f.Add(QStringLiteral("GharardadParamID"), QStringLiteral("DataCombo"));
        caption(f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox")), QStringLiteral("مقدار"));
    }
    DataViewZamanbandieTahvil = childView("tZamanbandieTahvil", m_hosts[Deliveries], DataViewGharardadHa);
    {
        rowkit::FieldCollection &f = DataViewZamanbandieTahvil->Fields();
        f.Add(QStringLiteral("GharardadHaID"), QString(), 1);
        caption(f.Add(QStringLiteral("Dately"), QStringLiteral("TextBox"), 2), QStringLiteral("تاريخي"));
        caption(f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox")), QStringLiteral("تعداد"));
    }
    DataViewGharardadHaXSanad = childView("tGharardadHaXSanad", m_hosts[Receipts], DataViewGharardadHa);
    {
        CXDataView *links = DataViewGharardadHaXSanad;
        rowkit::FieldCollection &f = links->Fields();
        f.Add(QStringLiteral("GharardadHaID"), QString(), 1);
        // Not typed by the user: PickReceipt() writes it from the picked receipt row, together
        // with the number, date, warehouse and quantity.
        f.Add(QStringLiteral("RadifeSanadID"), QString(), 1);
        f.Add(QStringLiteral("AnbarID"), QStringLiteral("DataCombo <Disabled>"));
        caption(f.Add(QStringLiteral("Shomareh"), QStringLiteral("TextBox")), QStringLiteral("شماره سند"));
        caption(f.Add(QStringLiteral("Date"), QStringLiteral("TextBox <Disabled>"), 2), QStringLiteral("تاريخ"));
        // Only the document number is edited here: the quantity is the
        // picked row's remainder.
        caption(f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox <Disabled>")), QStringLiteral("مقدار"));
        f.Add(QStringLiteral("Res2f"), QStringLiteral("TextBox"), 1);
        // A stored link can't be changed through the edit command, so its quantity stays the one
        // taken over when the receipt was picked.
        links->SetCommandEnabled(rowkit::cmdEdit, false);
        // The first function decides whether the pick column may react: the receipts tab must be
        // in front and the link view in an edit. The second opens the picker.
        ConnectPickColumn(
            links, this, QStringLiteral("Shomareh"),
            [this] { return sstChild2->currentIndex() == 2 && editing(DataViewGharardadHaXSanad); },
            [this] { PickReceipt(); });
        // The link carries the contract type's sum group.
        connect(links, &CXDataView::CommandClick, this, [this](int command, bool &) {
            const int group = typeGroup();
            // CommandClick comes before the command is carried out, so the group is in the field
            // when the link is written. Setting it in AfterCommandClick would be too late for the
            // save.
            if (command == rowkit::cmdSave)
                DataViewGharardadHaXSanad->Fields()(QStringLiteral("Res2f"))->SetValue(QString::number(group));
        });
    }
    // Refreshed from the top down: the contract row view comes before the three views that depend
    // on it.
    for (CXDataView *dv :
         {DataViewGharardadXParam, DataViewGharardadHa, DataViewZamanbandiePardakht, DataViewAvarezeGharardad,
          DataViewGharardadHaXParam, DataViewZamanbandieTahvil, DataViewGharardadHaXSanad})
        dv->Refresh();
}

void frmGharardad::baseTabChanged(int tab)
{
    // The navigation bar moves through the contracts, so it shows with the contract information
    // (3) and the list (4) and is hidden on tabs 0 to 2, which hold child views.
    m_navigation->setVisible(tab >= 3);
    // Coming back to the information tab in the middle of an edit must not bring the read-only
    // amounts back, so the state of the contract view decides.
    if (tab == 3)
        showAmounts(!editing(DataViewGharardad));
}

void frmGharardad::showAmounts(bool shown)
{
    rowkit::FieldCollection &f = DataViewGharardad->Fields();
    // The texts are copied even when the boxes are about to be hidden, so they never show values
    // older than the last call. Field text is used instead of the raw value, to keep the thousands
    // separators.
    ms1->setText(f(QStringLiteral("JameKol"))->Text());
    ms2->setText(f(QStringLiteral("Mablagh"))->Text());
    ms1->setVisible(shown);
    ms2->setVisible(shown);
}

void frmGharardad::contractCommand(int command, bool &cancel)
{
    Q_UNUSED(cancel);
    rowkit::FieldCollection &f = DataViewGharardad->Fields();
    if (command == rowkit::cmdNew || command == rowkit::cmdEdit) {
        // While the contract is being edited its own amount fields are the ones to read; the
        // mirrored boxes would show values from before the edit.
        showAmounts(false);
        // A contract with rows keeps its type: the rows' receipt links
        // were counted in its sum group.
        const bool locked = command == rowkit::cmdEdit && DataViewGharardadHa->HasRows();
        // The widget is set both ways on each new or edit command. A new contract is never locked,
        // so this also releases a type box that an earlier edit had disabled.
        if (QWidget *type = f(QStringLiteral("NoeGharardadID"))->Component())
            type->setEnabled(!locked);
    } else if (command == rowkit::cmdSave) {
        // Recomputes the payable amount once more before the save, for the case where the command
        // arrives without the total or discount box having finished its edit.
        totalsLeft(true);
    }
}

void frmGharardad::totalsLeft(bool fromTotal)
{
    rowkit::FieldCollection &f = DataViewGharardad->Fields();
    const QVariant total = f(QStringLiteral("JameKol"))->Value();
    const QVariant discount = f(QStringLiteral("Takhfif"))->Value();
    // An empty total leaves the payable amount as it is. Leaving the total works with an empty
    // discount, while leaving the discount needs both: with a total of 1000 and no discount,
    // totalsLeft(true) computes and totalsLeft(false) returns.
    if (rowkit::isEmptyValue(total) || (!fromTotal && rowkit::isEmptyValue(discount)))
        return;
    f(QStringLiteral("Mablagh"))->SetValue(QVariant::fromValue(suppliers::production::payable(total, discount)));
}

void frmGharardad::rowSave(bool &cancel)
{
    // A row needs a unit price. Without one the user gets a message and the save is cancelled,
    // which leaves the row open for correction.
    if (!rowkit::isEmptyValue(DataViewGharardadHa->Fields()(QStringLiteral("Ojrat"))->Value()))
        return;
    mdlTemplate::MsgBox(QStringLiteral("فيلد بهاي واحد خالي ميباشد"), Critical | MsgBoxRight | MsgBoxRtlReading,
                        QStringLiteral("خطا"));
    cancel = true;
}

int frmGharardad::typeGroup() const
{
    // Asks the database for the sum group of the current contract's type. No output from the
    // procedure gives 0.
    return calledOutput(QStringLiteral("_sp_Get_NoeGharardad_Group"),
                        DataViewGharardad->CurrentRecord().value(u"NoeGharardadID"))
        .toInt();
}

void frmGharardad::PickReceipt()
{
    // Repeats the pick column's own conditions, so a call from elsewhere does nothing unless a
    // receipt link is being edited on the receipts tab.
    if (!editing(DataViewGharardadHaXSanad) || sstChild2->currentIndex() != 2)
        return;
    const rowkit::Record row = DataViewGharardadHa->CurrentRecord();
    const rowkit::Record contract = DataViewGharardad->CurrentRecord();
    // The open cell editor is closed without keeping its text, since the document number is about
    // to come from the picked row.
    DataViewGharardadHaXSanad->FlexGrid()->cancelEdit();
    // The picker works with the party on warehouse documents, not with the contract's supplier
    // key, so the procedure translates one into the other first.
    const QVariant party =
        calledOutput(QStringLiteral("_sp_GetTarafeSanadePeymankar"), contract.value(u"TarafeGharardadID"));
    frmSelectResidFactor picker(this);
    picker.setWindowTitle(QStringLiteral("انتخاب رسيد انبار"));
    // The search is narrowed to this contract row, the party, the row's goods and the sum group.
    // It is set up before exec(), which blocks until the dialog closes. The group is cut to 16
    // bits, so it must lie between -32768 and 32767.
    picker.SelectRadifeSanadForGharardad(Key::fromVariantOrZero(row.value(u"GharardadHaSN")),
                                         Key::fromVariantOrZero(party), Key::fromVariantOrZero(row.value(u"KalaID")),
                                         qint16(typeGroup()));
    picker.exec();
    // A zero key means nothing was picked; the link keeps the values it had.
    if (picker.SelectedSN.isZero())
        return;
    // Read here because the picker is a local object and is gone when this method returns.
    const rowkit::Record picked = picker.CurrentRow();
    rowkit::FieldCollection &f = DataViewGharardadHaXSanad->Fields();
    f(QStringLiteral("RadifeSanadID"))->SetValue(picked.value(u"RadifeSanadSN"));
    f(QStringLiteral("Shomareh"))->SetValue(picked.value(u"Shomareh"));
    // The slashes are taken out of the date text before it goes into the field: yyyy/mm/dd becomes
    // yyyymmdd.
    f(QStringLiteral("Date"))->SetValue(picked.text(u"Date_Text").remove(u'/'));
    f(QStringLiteral("AnbarID"))->SetValue(picked.value(u"AnbarID"));
    rowkit::Field *quantity = f(QStringLiteral("Meghdar"));
    // The limits are set before the value. With a remainder of 40 the maximum and the value both
    // become 40; if the maximum of an earlier pick, say 10, were still in force, the new value
    // would lie above it.
    quantity->SetMinValue(QVariant::fromValue(Decimal()), true);
    quantity->SetMaxValue(picked.value(u"MegdareMandeh"));
    quantity->SetValue(picked.value(u"MegdareMandeh"));
    // Returns the focus to the grid so that the user can go on with the link's row and save it.
    DataViewGharardadHaXSanad->FlexGrid()->setFocus();
}

void frmGharardad::SearchGharardad()
{
    // pSearchGharardadSN must be set by the caller first. The search looks at the rows of this
    // screen's grid, so a contract outside its filter, such as one with IsProduction other than 1,
    // is reported as not found.
    if (!ShowRowOfKey(DataViewGharardad->Grid(), QStringLiteral("GharardadSN"), pSearchGharardadSN))
        mdlTemplate::MsgBox(QStringLiteral("قرارداد پيدا نشد."), Information | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"));
}

KEL_REGISTER_SCREEN(frmGharardad);
