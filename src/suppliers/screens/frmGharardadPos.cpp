/*
 * Edits price lists together with their goods rows and assigned stores. One class serves the
 * central lists and the unit's local ones: a GharardadScreenConfig passed to the constructor names
 * the tables and procedures and carries the local flag that the methods branch on. The header view
 * is the parent of the other two, and showing a list there resets their rights and the buttons.
 * Saves pass through headerCommand or rowSave before the view writes. Other actions run stored
 * procedures on the current list and reload. A central list is sent on for approval, while a local
 * one is made final here.
 */
#include "suppliers/screens/frmGharardadPos.h"
#include "db/Bind.h"
#include "db/JalaliCalendar.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/ScreenPanes.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/LocalLists.h"
#include "suppliers/PriceImport.h"
#include "suppliers/PriceLists.h"
#include "suppliers/screens/frmFetchGharardadFromExcel.h"
#include "suppliers/screens/frmGharardadShared.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

using namespace suppliers;
using gharardadscreens::showError;

namespace {

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;

const QString kSure = QStringLiteral("آيا مطمئن هستيد؟");

using db::kv;

QString unitName()
{
    return rowkit::valueText(gMainConnection->db().scalar(
        QStringLiteral("SELECT Sharh FROM tKelvandar WHERE KelvandarSN = ?"), {kv(gKelvandarSN)}));
}

} // namespace

// The values go in by position, so a change in the order of the struct's members has to be
// followed here and in localLists. The leading false is the local flag.
GharardadScreenConfig GharardadScreenConfig::main()
{
    return {false,
            QStringLiteral("frmGharardadPos"),
            QStringLiteral("tGharardad"),
            QStringLiteral("tGharardadHa"),
            QStringLiteral("tGharardadKelvandar"),
            QStringLiteral("SP_tGharardad_Insert"),
            QStringLiteral("SP_tGharardad_Delete"),
            QStringLiteral("SP_tGharardadHa_Insert"),
            QStringLiteral("PrintGharardad")};
}

// The local lists have their own tables, procedures and print report. applyFilter also writes the
// name tGharardadLocal out in its condition, so a renamed table has to be changed there as well.
GharardadScreenConfig GharardadScreenConfig::localLists()
{
    return {true,
            QStringLiteral("frmGharardadLocal"),
            QStringLiteral("tGharardadLocal"),
            QStringLiteral("tGharardadHaLocal"),
            QStringLiteral("tGharardadKelvandarLocal"),
            QStringLiteral("SP_tGharardadLocal_Insert"),
            QStringLiteral("SP_tGharardadLocal_Delete"),
            QStringLiteral("SP_tGharardadHaLocal_Insert"),
            QStringLiteral("PrintGharardadLocal")};
}

frmGharardadPos::frmGharardadPos(QWidget *parent) : frmGharardadPos(GharardadScreenConfig::main(), parent) {}

frmGharardadLocal::frmGharardadLocal(QWidget *parent) : frmGharardadPos(GharardadScreenConfig::localLists(), parent) {}

// Widgets come first, then the views, then the first load. m_config is set in the initializer list
// because nearly every step below reads it, from the object name to the fields of the views.
frmGharardadPos::frmGharardadPos(const GharardadScreenConfig &config, QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Gharardad.htm")), m_config(config)
{
    setObjectName(config.formName);
    setWindowTitle(config.local ? QStringLiteral("مصوبه هاي محلي ") + unitName()
                                : QStringLiteral("قرارداد / مصوبه ها"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    txtDate = new ShamsiD(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    dcbPeymankar = new QComboBox(this);
    dcbPeymankar->setObjectName(QStringLiteral("dcbPeymankar"));
    cmdRefresh = gharardadscreens::button("cmdRefresh", QStringLiteral("نمايش"), this);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("نمايش از تاريخ:"), this));
    filter->addWidget(txtDate);
    m_supplierLabel = new QLabel(QStringLiteral("تامين كننده:"), this);
    filter->addWidget(m_supplierLabel);
    filter->addWidget(dcbPeymankar, 1);
    filter->addWidget(cmdRefresh);

    QWidget *hGrid, *hCommands, *hNavigation, *sGrid, *sCommands, *rGrid, *rCommands, *rNavigation;
    QWidget *headerBox = viewFrame(QString(), QString(), &hGrid, &hCommands, &hNavigation, this);
    // The price list's fields under its list, scrolling when short of room.
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("picDetails"));
    headerBox->layout()->addWidget(screenpanes::scrolling(details, Qt::Vertical, headerBox));
    QWidget *storesBox =
        viewFrame(QString(), QStringLiteral("تخصيص مصوبه به فروشگاه"), &sGrid, &sCommands, nullptr, this);
    QWidget *rowsBox = viewFrame(QString(), QString(), &rGrid, &rCommands, &rNavigation, this);

    cmdSendToKartable = gharardadscreens::button("cmdSendToKartable", QStringLiteral("ارسال براي تاييد"), this);
    cmdvDiscount = gharardadscreens::button("cmdvDiscount", QStringLiteral("تخفيف مقابل ماليات"), this);
    CmdDeleteAll = gharardadscreens::button("CmdDeleteAll", QStringLiteral("حذف كليه رديفها"), this);
    cmdFromExcel = gharardadscreens::button("cmdFromExcel", QStringLiteral("دريافت از Excel"), this);
    cmdMashmool = gharardadscreens::button("cmdMashmool", QStringLiteral("مشمول"), this);
    cmdFinal = gharardadscreens::button("cmdFinal", QStringLiteral("نهايي"), this);
    auto *actions = new QHBoxLayout;
    for (QPushButton *b : {cmdSendToKartable, cmdvDiscount, CmdDeleteAll, cmdFromExcel, cmdMashmool, cmdFinal})
        actions->addWidget(b);
    actions->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(headerBox, 3);
    top->addWidget(storesBox, 1);
    // The price lists above, the goods of the current one below, taking
    // what is left.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addLayout(filter);
    upperLayout->addLayout(top, 1);
    upperLayout->addLayout(actions);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(screenpanes::headerOverGrid(upper, rowsBox, this), 1);

    // The lists from the first day of this month.
    txtDate->SetDateString(gharardadscreens::today8().left(6) + QStringLiteral("01"));
    // Decided once from the user's right. headerShown leaves this button out of its switching, and
    // rowShown changes only its text.
    cmdMashmool->setEnabled(mdlUserspj::GetAccessRight(QStringLiteral("cmdMashmool")) != 0);
    // A local list has no supplier filter and no approval chain: it is made
    // final here.
    for (QWidget *w : std::initializer_list<QWidget *>{m_supplierLabel, dcbPeymankar, cmdSendToKartable, cmdvDiscount,
                                                       CmdDeleteAll, cmdFromExcel, cmdMashmool})
        w->setVisible(!config.local);
    cmdFinal->setVisible(config.local);
    // The supplier combo is hidden on the local screen and applyFilter returns before reading it
    // there, so it needs no entries.
    if (!config.local)
        fillSuppliers();

    // The header view must exist before the other two take it as their parent, and all three
    // before applyFilter, because showing a list reaches into the rows and stores.
    buildHeader(hGrid, details, hCommands, hNavigation);
    buildStores(sGrid, sCommands);
    buildRows(rGrid, rCommands, rNavigation);
    // The thresholds are read once as the screen opens, and rowSave uses this copy. A change to
    // them takes effect here when the screen is opened again.
    m_margins = pricelists::marginThresholds(gMainConnection->db());
    applyFilter();

    connect(cmdRefresh, &QPushButton::clicked, this, &frmGharardadPos::applyFilter);
    // A list without rows is stopped before the question is asked. Passing true makes callOnList
    // reload the header, because headerShown tells from the list's StatusId whether it has been
    // sent and switches the buttons by it.
    connect(cmdSendToKartable, &QPushButton::clicked, this, [this] {
        if (!DvGharardadHa->HasRows()) {
            mdlTemplate::MsgBox(QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند."), MsgBoxRight | MsgBoxRtlReading);
            return;
        }
        if (gharardadscreens::confirmed(kSure, QStringLiteral("هشدار")))
            callOnList(QStringLiteral("SP_SendGharardadToKartable"), true);
    });
    // This action and the discount below pass false: they work on the goods, so on success
    // reloading the rows is enough and the header keeps its place.
    connect(CmdDeleteAll, &QPushButton::clicked, this, [this] {
        if (gharardadscreens::confirmed(kSure, QString()))
            callOnList(QStringLiteral("SP_DeleteGharardadRows"), false);
    });
    connect(cmdvDiscount, &QPushButton::clicked, this, [this] {
        if (gharardadscreens::confirmed(kSure, QStringLiteral("هشدار")))
            callOnList(QStringLiteral("SP_SetGharardadDutyDiscount"), false);
    });
    connect(cmdMashmool, &QPushButton::clicked, this, &frmGharardadPos::toggleTaxable);
    connect(cmdFromExcel, &QPushButton::clicked, this, &frmGharardadPos::importFromExcel);
    connect(cmdFinal, &QPushButton::clicked, this, &frmGharardadPos::makeLocalFinal);

    for (CXDataView *view : {dvGharardad, dvKelvandar, DvGharardadHa})
        connect(view, &CXDataView::AfterCommandClick, this,
                [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DvGharardadHa, dvKelvandar, dvGharardad});
}

// The first entry is blank and carries no key. applyFilter then adds no supplier condition, so the
// blank choice stands for all suppliers.
void frmGharardadPos::fillSuppliers()
{
    dcbPeymankar->addItem(QString(), QVariant());
    const db::RecordSet rs = gMainConnection->db().query(
        QStringLiteral("SELECT PeymankarSN, PeymankarNo, Sharh FROM tPeymankar ORDER BY PeymankarNo"));
    // The number is filled with zeros to six digits, so 123 reads 000123. It is put in before the
    // name, so a percent sign followed by a digit in a supplier's name is not taken for a place
    // marker.
    for (int r = 0; r < rs.rowCount(); ++r)
        dcbPeymankar->addItem(QStringLiteral("%1 - %2")
                                  .arg(rs.integer(r, u"PeymankarNo"), 6, 10, QLatin1Char('0'))
                                  .arg(rs.text(r, u"Sharh")),
                              kv(rs.key(r, u"PeymankarSN")));
    dcbPeymankar->setCurrentIndex(0);
}

// Defines the header view for both kinds of list. The table name comes from the configuration,
// while the column names are shared, so the tables behind both configurations must offer the
// columns added here.
void frmGharardadPos::buildHeader(QWidget *grid, QWidget *details, QWidget *commands, QWidget *navigation)
{
    dvGharardad = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvGharardad;
    dv->Init(grid, details, commands, navigation, 31 | rowkit::optPrint);
    const QString &t = m_config.header;
    dv->SetTableName(t);
    dv->SetEditInGrid(false);
    dv->SetInsertSPName(m_config.insertProcedure);
    dv->SetDeleteSPName(m_config.deleteProcedure);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(t));
    dv->AddJoin(t, 1, QStringLiteral("vw_Gharardad"), QStringLiteral("ParentId"), QStringLiteral("GharardadSN"));
    dv->AddJoin(t, 1, QStringLiteral("tPeymankar"), QStringLiteral("TarafeGharardadID"), QStringLiteral("PeymankarSN"));
    // Scope and stage exist for central lists alone. The two joins and the two fields that use
    // them further down are guarded by the same flag and must be added or left out together.
    if (!m_config.local) {
        dv->AddJoin(t, 1, QStringLiteral("tlimit"), QStringLiteral("LimitId"), QStringLiteral("LimitId"));
        dv->AddJoin(t, 1, QStringLiteral("Status"), QStringLiteral("StatusId"), QStringLiteral("StatusId"));
    }
    dv->SetSQLOrderBy(QStringLiteral("%1.AzDate, %1.GharardadNO").arg(t));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("GharardadSN"), QString(), gKeyFieldMode)->SetDefaultValue(kv(gIdentifier));
    // The user cannot type the number. It stands at 0 in a new list until headerCommand replaces
    // it on save with the proposed one.
    rowkit::Field *number = f.Add(QStringLiteral("GharardadNO"), QStringLiteral("TextBox <Disabled>"));
    number->SetCaption(QStringLiteral("شماره قرارداد"));
    number->SetDefaultValue(0);
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("عنوان قرارداد"));
    f.Add(QStringLiteral("NoeGharardadID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("نوع قرارداد"));
    rowkit::Field *supplier =
        f.Add(QStringLiteral("TarafeGharardadID->tPeymankar.Sharh AS TarafeGharardad"), QStringLiteral("DataCombo"));
    supplier->SetCaption(QStringLiteral("تامين كننده"));
    // A local list is made with the suppliers active for the unit.
    if (m_config.local) {
        const Condition active = locallists::supplierChoices(QStringLiteral("PeymankarSN"), gKelvandarSN);
        supplier->SetComboWhere(active.sql, active.params);
    }
    const QString today = gharardadscreens::today8();
    f.Add(QStringLiteral("AzDate"), QStringLiteral("TextBox"), 2)->SetDefaultValue(today);
    rowkit::Field *to = f.Add(QStringLiteral("TaDate"), QStringLiteral("TextBox"), 2);
    // The last day of this Jalali year: Esfand 30 in a leap year.
    to->SetDefaultValue(jalali::yearEnd8(pricelists::yearOf(today).value_or(0)));
    if (!m_config.local) {
        rowkit::Field *scope = f.Add(QStringLiteral("LimitId->tlimit.LimitDesc"), QStringLiteral("DataCombo"));
        scope->SetCaption(QStringLiteral("محدوده"));
        scope->SetDefaultValue(kv(pricelists::nationalScope()));
        f.Add(QStringLiteral("StatusId->Status.Dsc AS StatusDsc"), QStringLiteral("DataCombo <Disabled>"))
            ->SetCaption(QStringLiteral("كارتابل"));
    }
    // Option base 1 makes the first choice stand for 1. The field is disabled, so a new list
    // starts as temporary and its state is not changed by typing.
    rowkit::Field *state = f.Add(QStringLiteral("Vaziyat"), QStringLiteral("Frame(موقت,نهايي) <Disabled>"));
    state->SetCaption(QStringLiteral("وضعيت"));
    state->SetOptionBase(1);
    state->SetDefaultValue(pricelists::kTemporary);
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(kv(gKelvandarSN));
    f.Add(QStringLiteral("MinPrice"), QString(), 1);
    rowkit::Field *days = f.Add(QStringLiteral("DaysTasvieh"), QStringLiteral("TextBox"));
    days->SetCaption(QStringLiteral("تعداد روز تسويه"));
    days->SetDefaultValue(0);
    rowkit::Field *hire = f.Add(QStringLiteral("HireAmount"), QStringLiteral("TextBox"));
    hire->SetCaption(QStringLiteral("اجاره بها"));
    hire->SetDefaultValue(0);
    hire->SetMinValue(0);
    f.Add(QStringLiteral("ParentId->vw_Gharardad.GharardadNO AS ParentNo"), QStringLiteral("TextBox <Disabled>"))
        ->SetCaption(QStringLiteral("ارجاع از قرارداد"));
    rowkit::Field *version = f.Add(QStringLiteral("Version"), QStringLiteral("TextBox <Disabled>"));
    version->SetCaption(QStringLiteral("نسخه"));
    version->SetDefaultValue(1);
    for (const char *spare : {"res1f", "res2f", "res3f", "res4f", "res5f"})
        f.Add(QString::fromLatin1(spare), QString(), 1);
    // The audit columns are kept with the row and stamped on save, not shown.
    for (const char *audit : {"iUserid", "iDate", "uUserid", "uDate"})
        f.Add(QString::fromLatin1(audit), QString(), 1);

    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { headerShown(); });
    connect(dv, &CXDataView::CommandClick, this, &frmGharardadPos::headerCommand);
    gharardadscreens::printListOnCommand8(dv, this, m_config.printReport);
    // Another supplier means other goods, so the goods combo of the rows is limited again as soon
    // as the choice changes.
    if (m_config.local)
        if (auto *combo = qobject_cast<QComboBox *>(supplier->Component()))
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { limitLocalCombos(); });
    // The signal also comes when the view itself fills the combo while the user browses, so
    // followType checks the state before it touches the rent. The casts skip the connection if the
    // field has no component of the expected kind.
    if (QWidget *type = f(QStringLiteral("NoeGharardadID"))->Component())
        if (auto *combo = qobject_cast<QComboBox *>(type))
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { followType(); });
    if (auto *box = qobject_cast<QLineEdit *>(hire->Component()))
        connect(box, &QLineEdit::editingFinished, this, &frmGharardadPos::rentTyped);
}

// The stores the current list applies to. Rights are given from the start but replaced by
// headerShown or headerShownLocal whenever a list is shown.
void frmGharardadPos::buildStores(QWidget *grid, QWidget *commands)
{
    dvKelvandar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvKelvandar;
    dv->Init(grid, nullptr, commands, nullptr, 7);
    dv->SetTableName(m_config.stores);
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(m_config.stores));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("GharardadKelvandarSN"), QString(), gKeyFieldMode)->SetDefaultValue(kv(gIdentifier));
    rowkit::Field *store = f.Add(QStringLiteral("KelvandarID"), QStringLiteral("DataCombo"));
    store->SetCaption(QStringLiteral("كلوندار فروشگاه"));
    // On the local screen the combo offers the stores that storeChoices allows this user. The
    // central screen sets no such limit.
    if (m_config.local) {
        const Condition stores = locallists::storeChoices(QStringLiteral("KelvandarSN"), gUserID);
        store->SetComboWhere(stores.sql, stores.params);
    }
    f.Add(QStringLiteral("GharardadID"), QString(), 1);
    dv->SetParent(dvGharardad);
}

void frmGharardadPos::buildRows(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DvGharardadHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvGharardadHa;
    dv->Init(grid, nullptr, commands, navigation, 207);
    dv->SetTableName(m_config.rows);
    dv->SetEditInGrid(true);
    dv->SetInsertSPName(m_config.rowInsertProcedure);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(m_config.rows));
    gharardadscreens::addRowFields(dv, false, m_config.local);
    dv->SetParent(dvGharardad);
    // The save check comes first and can cancel the write. For a local list the goods and store
    // combos are brought up to date just before a row is added or edited, so the choices fit the
    // supplier now in the header.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            rowSave(cancel);
        else if (m_config.local && (command == rowkit::cmdNew || command == rowkit::cmdEdit))
            limitLocalCombos();
    });
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { rowShown(); });
}

// Loads the header list. A local screen filters by date alone; a central one builds the condition
// piece by piece. The current row is not restored here, so methods that reload and want to stay on
// a list call Refresh and SetCurrentKey themselves.
void frmGharardadPos::applyFilter()
{
    if (m_config.local) {
        dvGharardad->SetWhere(QStringLiteral("tGharardadLocal.AzDate >= ?"), {txtDate->DateString()});
        dvGharardad->Refresh();
        return;
    }
    QString where = QStringLiteral("tGharardad.IsProduction = 0 AND tGharardad.AzDate >= ?");
    // Values are bound by position, so each condition appended to the text must append its values
    // at the same point. With a supplier chosen, the text holds two question marks and the list
    // holds the date and then the supplier's key.
    QVariantList params{txtDate->DateString()};
    const QVariant supplier = dcbPeymankar->currentData();
    if (const auto k = Key::fromVariant(supplier); k && !k->isZero()) {
        where += QStringLiteral(" AND tGharardad.TarafeGharardadID = ?");
        params << kv(*k);
    }
    // The limit is worked out from the connected server's name and the CentralServer setting. When
    // no condition comes back, nothing further is added and the text stays as built above.
    const std::optional<Condition> store = pricelists::storeServerScope(
        gMainConnection->SQLServerName(),
        os::SiteSettings::value(QStringLiteral("PriceLists"), QStringLiteral("CentralServer")));
    if (store) {
        where += QStringLiteral(" AND ") + store->sql;
        params += store->params;
    }
    dvGharardad->SetWhere(where, params);
    dvGharardad->Refresh();
}

// Zero when there is no current row or it has no key yet. The actions on a list return at once in
// that case.
Key frmGharardadPos::currentList() const
{
    return Key::fromVariantOrZero(dvGharardad->CurrentRecord().value(u"GharardadSN"));
}

// The buttons and the masks of the rows and stores follow the list shown.
void frmGharardadPos::headerShown()
{
    const rowkit::Record list = dvGharardad->CurrentRecord();
    const bool saved = !currentList().isZero();
    const bool final = rowkit::valueText(list.value(u"Vaziyat")).toInt() == pricelists::kFinal;
    // Having any stage at all counts as sent; which stage it is does not matter on this screen.
    const bool sent = !Key::fromVariantOrZero(list.value(u"StatusId")).isZero();
    if (m_config.local) {
        headerShownLocal(saved, final);
        return;
    }
    const bool national = Key::fromVariantOrZero(list.value(u"LimitId")) == pricelists::nationalScope();
    // A final list and a list not yet saved are treated alike: nothing may be hung on them or
    // removed from them. This branch and the next must set the same controls, or one would keep
    // the state left by the list shown before.
    if (final || !saved) {
        dvGharardad->SetCommandEnabled(rowkit::cmdDelete, false);
        DvGharardadHa->SetAccessRight(rowkit::accView);
        dvKelvandar->SetAccessRight(rowkit::accView);
        for (QPushButton *b : {cmdSendToKartable, cmdvDiscount, CmdDeleteAll, cmdFromExcel})
            b->setEnabled(false);
    } else {
        dvGharardad->SetCommandEnabled(rowkit::cmdDelete, true);
        const int rowsRight = mdlUserspj::GetAccessRight(QStringLiteral("tGharardadHa"));
        DvGharardadHa->SetAccessRight(rowsRight);
        CmdDeleteAll->setEnabled(true);
        // Rows come from a sheet only into the types the import reads.
        cmdFromExcel->setEnabled((rowsRight & rowkit::accInsert) != 0
                                 && priceimport::layoutOf(Key::fromVariant(list.value(u"NoeGharardadID")))
                                     != priceimport::Layout::None);
        // After sending, these two buttons go off while the rows keep the user's own right. A
        // saved temporary list with an empty StatusId therefore has both on, and any stage key
        // turns both off.
        cmdSendToKartable->setEnabled(!sent);
        cmdvDiscount->setEnabled(!sent);
        // A list of national scope is not assigned store by store, so its stores can only be
        // viewed. With another scope the user's right on the stores table decides.
        dvKelvandar->SetAccessRight(national ? int(rowkit::accView)
                                             : mdlUserspj::GetAccessRight(QStringLiteral("tGharardadKelvandar")));
    }
    gharardadscreens::showColumnsOfType(DvGharardadHa, Key::fromVariantOrZero(list.value(u"NoeGharardadID")));
}

// The order of the branches carries the rules. The two tests for a final list must stand before
// the plain edit, and the local one before the central one, or a final local list would be sent to
// amend.
void frmGharardadPos::headerCommand(int command, bool &cancel)
{
    CXDataView *dv = dvGharardad;
    rowkit::FieldCollection &f = dv->Fields();
    const bool final = rowkit::valueText(dv->CurrentRecord().value(u"Vaziyat")).toInt() == pricelists::kFinal;
    if (command == rowkit::cmdSave) {
        // The number is worked out at save and only for a new list, from the start date then in
        // the box, so a date changed while typing is taken into account and a later edit keeps the
        // number it has.
        if (dv->State() == rowkit::stNew)
            f(QStringLiteral("GharardadNO"))
                ->SetValue(gharardadscreens::proposedNumber(rowkit::valueText(f(QStringLiteral("AzDate"))->Value()),
                                                            m_config.local));
        gharardadscreens::stampAudit(dv, "iUserid", "iDate", "uUserid", "uDate");
    } else if (command == rowkit::cmdEdit && final && m_config.local) {
        cancel = true; // a final local list takes no amendment
    } else if (command == rowkit::cmdEdit && final) {
        // The edit itself is called off, and an amendment of the final list is offered in its
        // place. After a successful one the list that was current is selected again by the key
        // taken beforehand.
        cancel = true;
        const Key list = currentList();
        if (gharardadscreens::amend(list, this)) {
            dv->Refresh();
            dv->SetCurrentKey(list.toString());
        }
    } else if (command == rowkit::cmdEdit) {
        // The type stays as it is once the list has rows.
        f(QStringLiteral("NoeGharardadID"))->SetLockUpdate(DvGharardadHa->HasRows());
        followType();
    } else if (command == rowkit::cmdNew) {
        // The lock set during an edit stays on the field, so a new list has to release it or its
        // type could not be chosen.
        f(QStringLiteral("NoeGharardadID"))->SetLockUpdate(false);
    }
}

// The rent is for booth lists only: chosen another type, the box shows 0.
void frmGharardadPos::followType()
{
    rowkit::FieldCollection &f = dvGharardad->Fields();
    QWidget *box = f(QStringLiteral("HireAmount"))->Component();
    // Outside adding and editing the combo changes merely because another list is shown, and
    // writing 0 then would touch a rent nobody is editing.
    if (!box || (dvGharardad->State() != rowkit::stNew && dvGharardad->State() != rowkit::stEdit))
        return;
    const QVariant type = f(QStringLiteral("NoeGharardadID"))->Value();
    const auto k = Key::fromVariant(type);
    // While no type is chosen the rent stays open and keeps its value, since it may still turn out
    // to be a booth list.
    if (!k || k->isZero()) {
        box->setEnabled(true);
        return;
    }
    // With 500 typed under the booth type, a change to another type disables the box and sets 0;
    // changing back enables it but does not bring the 500 back.
    const bool booth = *k == pricelists::boothType();
    box->setEnabled(booth);
    if (!booth)
        f(QStringLiteral("HireAmount"))->SetValue(0);
}

// A reminder when the rent box is left: it neither corrects the amount nor stops a save. It stays
// silent while no type is chosen, for the booth type and for an amount of 0.
void frmGharardadPos::rentTyped()
{
    rowkit::FieldCollection &f = dvGharardad->Fields();
    const auto type = Key::fromVariant(f(QStringLiteral("NoeGharardadID"))->Value());
    if (!type || type->isZero() || *type == pricelists::boothType())
        return;
    if (Decimal::fromVariantOrZero(f(QStringLiteral("HireAmount"))->Value()) > Decimal())
        mdlTemplate::MsgBox(QStringLiteral("اجاره بها فقط براي مصوبه هاي غرفه اي مي باشد"),
                            MsgBoxRight | MsgBoxRtlReading);
}

// The margin of the row against the site's thresholds.
void frmGharardadPos::rowSave(bool &cancel)
{
    CXDataView *dv = DvGharardadHa;
    // A row needs a saved list to belong to. While the header is still being added or edited, or
    // none is current, the save is called off without a message.
    if (currentList().isZero() || dvGharardad->State() != rowkit::stBrowse) {
        cancel = true;
        return;
    }
    rowkit::FieldCollection &f = dv->Fields();
    dv->Fields()(QStringLiteral("GharardadId"))->SetValue(kv(currentList()));
    // The prices come from the fields, not from CurrentRecord, so the check sees what was just
    // typed. marginColumns says which columns rowPrices needs, and a new input to the margin has
    // to be added there.
    QVariantMap values;
    for (const QString &column : pricelists::marginColumns())
        values.insert(column, f(column)->Value());
    const pricelists::RowPrices prices = pricelists::rowPrices(values, m_config.local);
    // The outright refusal is tested first and ends the save. The question below is put only for a
    // margin that was not refused, so the user is not asked about something that would be turned
    // down anyway.
    const QString refused = pricelists::marginRefusal(prices, m_margins);
    if (!refused.isEmpty()) {
        mdlTemplate::MsgBox(refused, MsgBoxRight | MsgBoxRtlReading);
        cancel = true;
        return;
    }
    // The second button is the default, so pressing Enter without reading answers no. Anything but
    // an explicit yes cancels the save and leaves the row open to correction.
    if (pricelists::checkMargin(prices, m_margins.minValue, m_margins.minWarning) == pricelists::MarginVerdict::Ask
        && mdlTemplate::MsgBox(pricelists::marginQuestion(m_margins),
                               rowkit::Prompts::YesNo | rowkit::Prompts::DefaultButton2 | MsgBoxRight
                                   | MsgBoxRtlReading,
                               QStringLiteral("هشدار"))
            != rowkit::Prompts::IdYes) {
        cancel = true;
        return;
    }
    // Stamped here for edited rows alone. The column names are passed in because this table spells
    // one of them idate, where the header has iDate.
    if (dv->State() == rowkit::stEdit)
        gharardadscreens::stampAudit(dv, "iUserid", "idate", "uUserid", "uDate");
}

// The button names the state opposite to the row's: IsTaxable 1 shows the text for not taxable,
// and 0 the text for taxable. Without a row it falls back to its short caption.
void frmGharardadPos::rowShown()
{
    const rowkit::Record row = DvGharardadHa->CurrentRecord();
    if (row.value(u"GharardadHaSN").isNull() || !row.value(u"GharardadHaSN").isValid()) {
        cmdMashmool->setText(QStringLiteral("مشمول"));
        return;
    }
    cmdMashmool->setText(rowkit::valueText(row.value(u"IsTaxable")).toInt() != 0 ? QStringLiteral("غير مشمول")
                                                                                 : QStringLiteral("مشمول ماليات"));
}

// Runs a procedure on the current list, then shows the list again.
void frmGharardadPos::callOnList(const QString &procedure, bool reloadHeader)
{
    // The key is kept before the call because the reload below may move the current row, and it is
    // needed again to return to the same list.
    const Key list = currentList();
    if (list.isZero())
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(
        procedure, {{QStringLiteral("GharardadSN"), kv(list)}, {QStringLiteral("UserID"), gUserID}});
    if (!r.ok)
        showError(r.error);
    // After a failure the header is reloaded even if the caller did not ask for it, since the
    // refusal may mean that the list is no longer as shown. Reloading the header also lets
    // headerShown set the buttons again.
    if (reloadHeader || !r.ok) {
        dvGharardad->Refresh();
        dvGharardad->SetCurrentKey(list.toString());
    } else {
        DvGharardadHa->Refresh();
    }
}

// Works on the goods and not on the row: KalaID is sent and the list's key is not, so the effect
// is not tied to this list. The rows are then reloaded and the same one selected, which lets
// rowShown renew the button's text.
void frmGharardadPos::toggleTaxable()
{
    const rowkit::Record row = DvGharardadHa->CurrentRecord();
    const QVariant goods = row.value(u"KalaID");
    if (!goods.isValid() || goods.isNull() || !gharardadscreens::confirmed(kSure, QStringLiteral("هشدار")))
        return;
    const int shown = rowkit::valueText(row.value(u"IsTaxable")).toInt() != 0 ? 1 : 0;
    const db::ProcedureResult r =
        gMainConnection->CallProcedure(QStringLiteral("SP_SetProductTaxable"),
                                       {{QStringLiteral("KalaID"), goods}, {QStringLiteral("IsTaxable"), shown}});
    if (!r.ok)
        showError(r.error);
    const QString key = DvGharardadHa->CurrentKey();
    DvGharardadHa->Refresh();
    DvGharardadHa->SetCurrentKey(key);
}

// A local list: final, it takes no more changes, but new lists may still be
// added; temporary, the user's rights decide, and its stores are open.
void frmGharardadPos::headerShownLocal(bool saved, bool final)
{
    const int headerRight = mdlUserspj::GetAccessRight(m_config.header);
    if (final) {
        // The mask keeps the insert right if the user has it and adds view: rights to insert,
        // update and delete shrink to insert and view, and a user without insert is left with view
        // alone.
        dvGharardad->SetAccessRight((headerRight & rowkit::accInsert) | rowkit::accView);
        DvGharardadHa->SetAccessRight(rowkit::accView);
        dvKelvandar->SetAccessRight(rowkit::accView);
    } else {
        dvGharardad->SetAccessRight(headerRight);
        // Rows and stores hang on the list's key, so until the list is saved both stay view-only.
        DvGharardadHa->SetAccessRight(saved ? mdlUserspj::GetAccessRight(m_config.rows) : int(rowkit::accView));
        dvKelvandar->SetAccessRight(saved ? int(rowkit::accAll) : int(rowkit::accView));
    }
    dvGharardad->SetCommandEnabled(rowkit::cmdDelete, saved && !final);
    // Making a list final counts as changing it, so the user needs the update right on the header
    // as well as a saved, temporary list.
    cmdFinal->setEnabled(saved && !final && (headerRight & rowkit::accUpdate) != 0);
    gharardadscreens::showColumnsOfType(DvGharardadHa,
                                        Key::fromVariantOrZero(dvGharardad->CurrentRecord().value(u"NoeGharardadID")));
    limitLocalCombos();
}

void frmGharardadPos::limitLocalCombos()
{
    if (!m_config.local)
        return;
    // Read from the field and not from the current record, so that a supplier just picked but not
    // yet saved already decides which goods are offered.
    const auto supplier = Key::fromVariant(dvGharardad->Fields()(QStringLiteral("TarafeGharardadID"))->Value());
    rowkit::Field *goods = DvGharardadHa->Fields()(QStringLiteral("KalaID"));
    // No goods are offered before the list has a supplier.
    if (supplier && !supplier->isZero()) {
        const Condition offered = locallists::goodsChoices(QStringLiteral("KalaSN"), *supplier);
        goods->SetComboWhere(offered.sql, offered.params);
    } else
        goods->SetComboWhereCondition(QStringLiteral("1 = 0"));
    // A new condition is followed by a refresh so that the entries already in the combo are
    // replaced. The stores are refreshed along with them, though their condition was set once in
    // buildStores.
    goods->RefreshCombo();
    dvKelvandar->Fields()(QStringLiteral("KelvandarID"))->RefreshCombo();
}

// The rows of the current temporary list from an Excel sheet.
void frmGharardadPos::importFromExcel()
{
    const Key list = currentList();
    if (list.isZero())
        return;
    // The list and its type must be set before prepare, which runs ahead of the modal loop. The
    // type is passed because the layout of the sheet goes by it, as in the test that enables the
    // button in headerShown.
    Frm_FetchGharardadFromExcel dialog(this);
    dialog.GharardadId = list;
    dialog.NoeGharardadId = Key::fromVariantOrZero(dvGharardad->CurrentRecord().value(u"NoeGharardadID"));
    dialog.prepare();
    dialog.exec();
    // Done however the dialog was closed, as its result is not looked at and rows may have been
    // added by then.
    DvGharardadHa->Refresh();
}

// The local counterpart of sending for approval. A list without rows is turned down with a
// message, and the question warns that a final list can no longer be changed.
void frmGharardadPos::makeLocalFinal()
{
    const Key list = currentList();
    if (list.isZero())
        return;
    if (!DvGharardadHa->HasRows()) {
        mdlTemplate::MsgBox(QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند."), MsgBoxRight | MsgBoxRtlReading);
        return;
    }
    if (!gharardadscreens::confirmed(QStringLiteral("قرارداد بعد از نهايي كردن قابل تغيير نمي باشد.") + u'\n' + kSure,
                                     QStringLiteral("هشدار")))
        return;
    // The state shown on screen goes along as Vaziyat, next to the list and the user, so the
    // procedure is told what the user was looking at.
    const db::ProcedureResult r = gMainConnection->CallProcedure(
        QStringLiteral("SP_MakeGharardadLocalFinal_II"),
        {{QStringLiteral("GharardadSN"), kv(list)},
         {QStringLiteral("UserID"), gUserID},
         {QStringLiteral("Vaziyat"), rowkit::valueText(dvGharardad->CurrentRecord().value(u"Vaziyat")).toInt()}});
    if (!r.ok)
        showError(r.error);
    // Reloaded on success and on failure. Selecting the list again shows it anew, and
    // headerShownLocal then closes it if it has become final.
    dvGharardad->Refresh();
    dvGharardad->SetCurrentKey(list.toString());
}

// Both screens are registered here because frmGharardadLocal adds nothing in this code but its
// configuration.
KEL_REGISTER_SCREEN(frmGharardadPos);
KEL_REGISTER_SCREEN(frmGharardadLocal);
