/*
 * Builds a three-level screen: contractors, the stock documents of the current contractor, and the
 * goods rows of the current document. The document and row views are each tied to the view above
 * by SetParent, so the build methods must run from the top level down. documentShown is where the
 * levels meet: it runs once after the first load and again when the document or row view fills its
 * details, and it sets which commands the two views offer. documentSave checks a document's date
 * before the save goes ahead and can cancel it.
 */
#include "orders/contractors/screens/frmMojoodiePeymankar.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/OptionBox.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "orders/contractors/ContractorDocuments.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

// Lays out the three frames first and attaches the data views afterwards, because each view is
// initialised with panes that viewFrame creates.
frmMojoodiePeymankar::frmMojoodiePeymankar(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Mojoodi Nazd Paymankar.htm"))
{
    setObjectName(QStringLiteral("frmMojoodiePeymankar"));
    setWindowTitle(QStringLiteral("موجودي نزد پيمانكاران"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    // Uninitialised on purpose: viewFrame fills each set of three through its pointer arguments,
    // one set per frame. A set may be read only after its viewFrame call has run.
    QWidget *grid, *commands, *navigation, *docGrid, *docCommands, *docNavigation, *rowGrid, *rowCommands,
        *rowNavigation;
    // The contractors beside their stock documents above, the rows of the
    // current document below, taking what is left.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(
        viewFrame(QStringLiteral("Frame2"), QStringLiteral(" پيمانكاران "), &grid, &commands, &navigation, upper), 2);
    auto *Frame1 = viewFrame(QStringLiteral("Frame1"), QStringLiteral(" موجودي نزد پيمانكاران "), &docGrid,
                             &docCommands, &docNavigation, this);
    auto *PicFrame = new QWidget(Frame1);
    PicFrame->setObjectName(QStringLiteral("PicFrame"));
    auto *statusRow = new QHBoxLayout(PicFrame);
    QList<QRadioButton *> statuses;
    // The status frame has to exist before buildDocuments runs, because the Res2f field is bound
    // to it there.
    fraVaziat =
        OptionBox(PicFrame, {QStringLiteral("موقت"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("نهايي")},
                  &statuses, QStringLiteral("وضعيت"));
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    // Button names count from 1 while the list counts from 0, so index 0 becomes opnVaziyat1 and
    // index 3 becomes opnVaziyat4. This matches the option base of 1 given to the Res2f field.
    for (int code = 1; code <= statuses.size(); ++code)
        statuses.at(code - 1)->setObjectName(QStringLiteral("opnVaziyat%1").arg(code));
    statusRow->addWidget(fraVaziat);
    statusRow->addStretch(1);
    Frame1->layout()->addWidget(PicFrame);
    upperLayout->addWidget(Frame1, 3);
    layout->addWidget(
        screenpanes::headerOverGrid(upper,
                                    viewFrame(QStringLiteral("Frame3"), QStringLiteral(" رديفهاي موجودي "), &rowGrid,
                                              &rowCommands, &rowNavigation, this),
                                    this),
        1);
    // Without a connection the window keeps its empty frames and no view is created, so the three
    // view pointers stay null.
    if (!gMainConnection)
        return;
    // Contractors, then documents, then rows: buildDocuments hands DataViewPeymankar to SetParent
    // and buildRows hands over DataViewMojoodiePeymankar, so each must already be set.
    buildContractors(grid, commands, navigation);
    buildDocuments(docGrid, docCommands, docNavigation);
    buildRows(rowGrid, rowCommands, rowNavigation);
    EndsViews({DataViewMojoodiePeymankarHa, DataViewMojoodiePeymankar, DataViewPeymankar});
    // The first load waits until the three views exist and their handlers are connected.
    // documentShown is then called directly, so the commands suit the opening state even when
    // there is no document to show.
    DataViewPeymankar->Refresh(false, false);
    documentShown();
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmMojoodiePeymankar::~frmMojoodiePeymankar() = default;

// The contractor list is for choosing only: editing in the grid is off and the access right is
// fixed to viewing, whatever rights the user holds on stock documents.
void frmMojoodiePeymankar::buildContractors(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewPeymankar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewPeymankar;
    dv->Init(grid, nullptr, commands, navigation, 192);
    dv->SetTableName(QStringLiteral("tPeymankar"));
    dv->SetEditInGrid(false);
    dv->SetAccessRight(rowkit::accView);
    // Every supplier linked to the unit, whatever the link's active flag.
    dv->SetWhere(QStringLiteral("tPeymankar.PeymankarSN IN (SELECT PeymankarID FROM tKelvandarXPeymankar"
                                " WHERE KelvandarID = ?)"),
                 {QVariant::fromValue(gKelvandarSN)});
    // The unit's number serves twice in this view, as the bound parameter of the WHERE clause
    // above and as the default of the KelvandarID field below.
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("PeymankarSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("PeymankarNo"));
    f.Add(QStringLiteral("Sharh"));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    f.Add(QStringLiteral("TarafeSanadID->Dsc"))->SetCaption(QStringLiteral("طرف حساب مالي"));
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
}

// Sets up the documents of the chosen contractor, listed by date. Unlike the contractor view, its
// access right comes from the user's own rights on the stock item.
void frmMojoodiePeymankar::buildDocuments(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewMojoodiePeymankar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewMojoodiePeymankar;
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tMojoodiePeymankar"));
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("tMojoodiePeymankar.Date"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(contractors::kStockItem));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("MojoodiePeymankarSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("PeymankarID"), QString(), 1);
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ"));
    // Res2f is edited through the radio buttons of fraVaziat instead of a text box. A new document
    // starts as temporary and becomes final when another button is chosen and the record is saved.
    rowkit::Field *status = f.Add(QStringLiteral("Res2f"), fraVaziat);
    status->SetCaption(QStringLiteral("وضعيت"));
    // Option codes start at 1, in step with the opnVaziyat1 to opnVaziyat4 button names.
    status->SetOptionBase(1);
    status->SetDefaultValue(int(contractors::Temporary));
    dv->SetParent(DataViewPeymankar);
    // CommandClick passes its cancel flag by reference, so documentSave can stop the save by
    // setting it. Other commands pass through untouched.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            documentSave(cancel);
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // The permitted commands depend on the status of the document, so they are worked out again
    // each time another document's details are filled in.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { documentShown(); });
}

// Sets up the goods rows of the current document. They have an access item of their own, so a user
// may hold rights on rows that differ from those on documents.
void frmMojoodiePeymankar::buildRows(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewMojoodiePeymankarHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewMojoodiePeymankarHa;
    dv->Init(grid, nullptr, commands, navigation, 15);
    dv->SetTableName(QStringLiteral("tMojoodiePeymankarHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(contractors::kStockRowsItem));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("MojoodiePeymankarHaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("MojoodiePeymankarID"), QString(), 1);
    // Active or temporarily inactive goods.
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))
        ->SetComboWhereCondition(QStringLiteral("ISActive <= 2"));
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار"));
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc"))->SetCaption(QStringLiteral("واحد سنجش"));
    dv->SetParent(DataViewMojoodiePeymankar);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // The rows' Edit and Delete follow whether the document has a row.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) { documentShown(); });
}

// Gathers three inputs, namely the current document's status, whether it has rows, and the user's
// rights, and lets contractors::stockCommands decide. This method only applies the answer, so a
// change of rule belongs in that function.
void frmMojoodiePeymankar::documentShown()
{
    // The document view's handler is connected before the row view is created, so a fill event in
    // between would otherwise reach a null pointer.
    if (!DataViewMojoodiePeymankar || !DataViewMojoodiePeymankarHa)
        return;
    const rowkit::Record row = DataViewMojoodiePeymankar->CurrentRecord();
    // An empty optional means there is no document, either because the view has no rows or because
    // the record's key is blank. That keeps "no document" apart from a document whose status reads
    // as 0.
    std::optional<int> status;
    if (DataViewMojoodiePeymankar->DataRows() > 0 && !rowkit::isEmptyValue(row.value(u"MojoodiePeymankarSN")))
        status = int(row.value(u"Res2f").toLongLong());
    contractors::StockRights rights;
    rights.superUser = gIsSuperUser;
    // The second argument picks the right asked about: 1 for insert, 2 for update and 4 for
    // delete. No insert right is read for documents, and the document view's New command is not
    // touched below.
    rights.update = mdlUserspj::HasAccess(contractors::kStockItem, 2);
    rights.remove = mdlUserspj::HasAccess(contractors::kStockItem, 4);
    rights.rowsInsert = mdlUserspj::HasAccess(contractors::kStockRowsItem, 1);
    rights.rowsUpdate = mdlUserspj::HasAccess(contractors::kStockRowsItem, 2);
    rights.rowsDelete = mdlUserspj::HasAccess(contractors::kStockRowsItem, 4);
    const contractors::StockCommands c =
        contractors::stockCommands(status, DataViewMojoodiePeymankarHa->DataRows() > 0, rights);
    // The five commands are set on every call, enabled or disabled, so nothing carries over from
    // the document shown before.
    DataViewMojoodiePeymankar->SetCommandEnabled(rowkit::cmdEdit, c.edit);
    DataViewMojoodiePeymankar->SetCommandEnabled(rowkit::cmdDelete, c.remove);
    DataViewMojoodiePeymankarHa->SetCommandEnabled(rowkit::cmdNew, c.rowNew);
    DataViewMojoodiePeymankarHa->SetCommandEnabled(rowkit::cmdEdit, c.rowEdit);
    DataViewMojoodiePeymankarHa->SetCommandEnabled(rowkit::cmdDelete, c.rowDelete);
}

// Refuses a document dated after the server's today by showing a message and setting cancel.
// Today's own date is accepted, and otherwise cancel is left as it came.
void frmMojoodiePeymankar::documentSave(bool &cancel)
{
    const QString date = DataViewMojoodiePeymankar->Fields()(QStringLiteral("Date"))->Value().toString().trimmed();
    // The dates are compared as text. That follows the calendar only while both are written year
    // first with zero-padded parts, as 1402/09/30 sorts before 1402/10/01; a change of either
    // format would break the test.
    if (date > Date_Module::ServerShamsiDate(QStringLiteral("LONG"))) {
        mdlTemplate::MsgBox(contractors::kStockDateAfterToday, Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        cancel = true;
    }
}

// Runs during static initialisation, so the screen can be opened by name without other code
// including this class. The factory creates the window without a parent, and WA_DeleteOnClose is
// what frees it.
static const bool kRegistered = ScreenRegistry::addScreen(
    QStringLiteral("frmMojoodiePeymankar"), [] { return static_cast<QWidget *>(new frmMojoodiePeymankar); });
