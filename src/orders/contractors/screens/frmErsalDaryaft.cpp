/*
 * Runs the screen for goods sent directly between two contractors. Its data views form a chain:
 * the document view is the parent of the goods lines, and the lines are the parent of two notice
 * views, one for receipts and one for sendings. The constructor lays out the widgets first and
 * then, given a connection, builds the views from parent to child, applies the filter and loads
 * the documents. Each time a document is shown, its status and the user's rights decide which
 * commands are enabled. Finalising and cancelling go through a stored procedure, after which the
 * document is read again.
 */
#include "orders/contractors/screens/frmErsalDaryaft.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/DateBoundFilter.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/OptionBox.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "orders/contractors/ContractorDocuments.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "platform/rowkit/Values.h"
#include "reports/CReportMan.h"
#include "shell/ReportManSetup.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// Serves as the object name, the name in the screen registry and the key of the stored start date,
// so changing it affects all three.
const QString kFormName = QStringLiteral("frmErsalDaryaft");

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// User 12 named ali gives "12_ali". The same text is the default of the user field on both
// documents and lines.
QString registeredBy()
{
    return QStringLiteral("%1_%2").arg(gUserID).arg(gUserName);
}

} // namespace

// The widgets are created even when there is no connection; the data views and the button handlers
// come only after that check, so the screen then opens empty with its status buttons disabled.
frmErsalDaryaft::frmErsalDaryaft(QWidget *parent)
    : ViewScreen(parent, QStringLiteral("Html\\Send Receive Paymankaran.htm"))
{
    setObjectName(kFormName);
    // The caption ends in a zero-width non-joiner.
    setWindowTitle(QStringLiteral("ارسال / دريافت مستقيم (بين فروشنده / پيمانكار)\u200c"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing the window deletes the object, so it has to be created with new, as the registration
    // at the end does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    auto *picFilter = new QWidget(this);
    picFilter->setObjectName(QStringLiteral("picFilter"));
    auto *filter = new QHBoxLayout(picFilter);
    filter->addWidget(new QLabel(QStringLiteral("از تاريخ"), picFilter));
    txtFilter = new QLineEdit(picFilter);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    cmdFilter = button(QStringLiteral("cmdFilter"), QStringLiteral("انتخاب"), picFilter);
    filter->addWidget(txtFilter);
    filter->addWidget(cmdFilter);
    filter->addStretch(1);
    // The documents above; the goods of the current one beside their
    // receipts and sendings below, taking what is left.
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(picFilter);

    // viewFrame hands back the places for the grid, the commands and the navigation through these
    // pointers; the view built later is attached to them.
    QWidget *grid, *commands, *navigation;
    auto *Frame2 =
        viewFrame(QStringLiteral("Frame2"), QStringLiteral(" ارسال / دريافت "), &grid, &commands, &navigation, this);
    auto *PicFrame = new QWidget(Frame2);
    PicFrame->setObjectName(QStringLiteral("PicFrame"));
    auto *statusRow = new QHBoxLayout(PicFrame);
    QList<QRadioButton *> statuses;
    // The position of a caption is its status code: the first is 1 (temporary), the fourth 4
    // (final) and the sixth 6 (cancelled). The captions "2" and "3" hold their places, and
    // removing one would shift the codes after it.
    fraVaziat = OptionBox(PicFrame,
                          {QStringLiteral("موقت"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("نهايي"),
                           QStringLiteral("رزرو"), QStringLiteral("باطل")},
                          &statuses, QStringLiteral("وضعيت"));
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    for (int code = 1; code <= statuses.size(); ++code) {
        // The status moves by the buttons, and a save stores 1.
        statuses.at(code - 1)->setObjectName(QStringLiteral("opnVaziyat%1").arg(code));
        statuses.at(code - 1)->setEnabled(false);
    }
    cmdNahaieeED = button(QStringLiteral("cmdNahaieeED"), QStringLiteral("نهايي"), PicFrame);
    cmdEbtalED = button(QStringLiteral("cmdEbtalED"), QStringLiteral("ابطال"), PicFrame);
    statusRow->addWidget(fraVaziat);
    statusRow->addWidget(cmdNahaieeED);
    statusRow->addWidget(cmdEbtalED);
    statusRow->addStretch(1);
    Frame2->layout()->addWidget(PicFrame);
    upperLayout->addWidget(Frame2, 1);

    QWidget *linesGrid, *linesCommands, *linesNavigation;
    auto *Frame1 = viewFrame(QStringLiteral("Frame1"), QStringLiteral(" كالاهاي ارسالي / دريافتي "), &linesGrid,
                             &linesCommands, &linesNavigation, this);
    auto *goods = new QWidget(this);
    auto *goodsLayout = new QHBoxLayout(goods);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    goodsLayout->addWidget(Frame1, 3);

    sstChild2 = new QTabWidget(this);
    sstChild2->setObjectName(QStringLiteral("sstChild2"));
    QWidget *receiptGrid, *receiptCommands, *receiptNavigation, *sendGrid, *sendCommands, *sendNavigation;
    sstChild2->addTab(viewFrame(QStringLiteral("fraReceipts"), QString(), &receiptGrid, &receiptCommands,
                                &receiptNavigation, sstChild2),
                      QStringLiteral("اعلام دريافت"));
    sstChild2->addTab(
        viewFrame(QStringLiteral("fraSendings"), QString(), &sendGrid, &sendCommands, &sendNavigation, sstChild2),
        QStringLiteral("اعلام ارسال"));
    goodsLayout->addWidget(sstChild2, 2);
    layout->addWidget(screenpanes::headerOverGrid(upper, goods, this), 1);

    // Both stay off until headerShown has looked at a document.
    for (QPushButton *b : {cmdNahaieeED, cmdEbtalED})
        b->setEnabled(false);
    if (!gMainConnection)
        return;
    m_dateCtrl = gTemplate->NewDateCtrl(txtFilter, this);
    QString lower = FromDateSetting(kFormName);
    m_dateCtrl->SetValue(lower);
    // A stored date that is empty or not valid gives way to the first day of the year, so the
    // condition below still gets a lower bound.
    if (!m_dateCtrl->IsValid() || m_dateCtrl->Value().isEmpty())
        lower = FirstDayOfYear();

    // The order matters: the lines take the document view as their parent and the notices take the
    // line view, so each parent has to exist before its child is built.
    buildHeader(grid, commands, navigation);
    buildLines(linesGrid, linesCommands, linesNavigation);
    DataViewElameErsalDaryaft2 = buildNotices(contractors::Receipt, receiptGrid, receiptCommands, receiptNavigation);
    DataViewElameErsalDaryaft = buildNotices(contractors::Sending, sendGrid, sendCommands, sendNavigation);
    // The views are listed from the notices up to the documents, the reverse of the order in which
    // they were built.
    EndsViews({DataViewElameErsalDaryaft, DataViewElameErsalDaryaft2, DataViewErsalDaryaftHa, DataViewErsalDaryaft});

    // The condition without the date is kept with its parameters, because the filter button later
    // combines the same base with another date.
    m_headerBase = QStringLiteral("tErsalDaryaft.KelvandarID = ?");
    m_headerParams = {QVariant::fromValue(gKelvandarSN)};
    QVariantList subUnitParams;
    const QString subUnits = mdlUserspj::SubUnitCondition(QStringLiteral("tErsalDaryaft.Res1f"), subUnitParams);
    // An empty text means no restriction by sub-unit, and then neither a condition nor a parameter
    // is added.
    if (!subUnits.isEmpty()) {
        m_headerBase += QStringLiteral(" AND ") + subUnits;
        m_headerParams += subUnitParams;
    }
    // The parameters must follow the order of the question marks: the unit, then those of the
    // sub-units, then the date. Documents of the lower date itself are included.
    DataViewErsalDaryaft->SetWhere(m_headerBase + QStringLiteral(" AND tErsalDaryaft.Date >= ?"),
                                   m_headerParams + QVariantList{lower});

    connect(cmdFilter, &QPushButton::clicked, this, &frmErsalDaryaft::cmdFilter_Click);
    connect(cmdNahaieeED, &QPushButton::clicked, this, &frmErsalDaryaft::cmdNahaieeED_Click);
    connect(cmdEbtalED, &QPushButton::clicked, this, &frmErsalDaryaft::cmdEbtalED_Click);

    DataViewErsalDaryaft->Refresh(false, false);
    // Called directly so that the buttons are also right when the list is empty and there is no
    // document to show.
    headerShown(DataViewErsalDaryaft->DataRows() > 0);
    mdlMain::CenterForm(this);
    // Read once on opening, so a change of this setting takes effect when the screen is opened
    // again.
    m_receiptRequired = contractors::receiptNumberRequired(gMainConnection->db());
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmErsalDaryaft::~frmErsalDaryaft() = default;

// Sets up the document view and its fields and connects it to the save check and to the refresh of
// the buttons. Needs the main connection and the status frame, which the constructor has made by
// then.
void frmErsalDaryaft::buildHeader(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewErsalDaryaft = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewErsalDaryaft;
    dv->Init(grid, nullptr, commands, navigation, 207);
    dv->SetTableName(QStringLiteral("tErsalDaryaft"));
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("tErsalDaryaft.Date, tErsalDaryaft.Shomareh"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(contractors::kDocumentItem));
    const QString today = Date_Module::ServerShamsiDate(QStringLiteral("LONG"));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ErsalDaryaftSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f(QStringLiteral("ErsalDaryaftSN"))->SetCaption(QStringLiteral("شماره سيستم"));
    f.Add(QStringLiteral("Shomareh"), QStringLiteral("TextBox <Disabled>"))->SetCaption(QStringLiteral("شماره"));
    rowkit::Field *date = f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ"));
    date->SetDefaultValue(today);
    // Both parties: the suppliers enabled for the unit.
    const QString offered = QStringLiteral("tPeymankar.PeymankarSN IN (SELECT PeymankarID FROM tKelvandarXPeymankar"
                                           " WHERE tKelvandarXPeymankar.Res2f = 1 AND KelvandarID = ?)");
    rowkit::Field *sender =
        f.Add(QStringLiteral("ErsalID->tPeymankar.Sharh AS ErsalKonandeh"), QStringLiteral("DataCombo"));
    sender->SetCaption(QStringLiteral("ارسال كننده"));
    // The condition holds one question mark, so the unit is passed with each of the two combos.
    sender->SetComboWhere(offered, {QVariant::fromValue(gKelvandarSN)});
    rowkit::Field *receiver =
        f.Add(QStringLiteral("DaryaftID->tPeymankar.Sharh AS DaryaftKonandeh"), QStringLiteral("DataCombo"));
    receiver->SetCaption(QStringLiteral("دريافت كننده"));
    receiver->SetComboWhere(offered, {QVariant::fromValue(gKelvandarSN)});
    f.Add(QStringLiteral("ShomarehSanad"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره رسيد"));
    f.Add(QStringLiteral("R_SanadID"), QString(), 1);
    f.Add(QStringLiteral("H_SanadID"), QString(), 1);
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    rowkit::Field *status = f.Add(QStringLiteral("Res2f"), fraVaziat);
    status->SetCaption(QStringLiteral("وضعيت"));
    // Counting from 1 makes the first button stand for status 1, in line with the codes used by
    // the stored procedure.
    status->SetOptionBase(1);
    status->SetDefaultValue(int(contractors::Temporary));
    rowkit::Field *subUnit = f.Add(QStringLiteral("Res1f"), QString(), 1);
    const QStringList codes = mdlUserspj::VisibleSubUnitCodes();
    // Only a user who sees exactly one sub-unit gets it as the default; with none or several there
    // is no single right choice and the field gets no default.
    if (codes.size() == 1)
        subUnit->SetDefaultValue(codes.first());
    rowkit::Field *user = f.Add(QStringLiteral("Res3f"), QStringLiteral("TextBox <Disabled>"));
    user->SetCaption(QStringLiteral("ثبت كننده"));
    user->SetDefaultValue(registeredBy());
    user->SetShowsName(true);
    // The day of the last save, for the users of "AccessViewField".
    rowkit::Field *saved = f.Add(QStringLiteral("DateSabt"), QStringLiteral("TextBox <Disabled>"),
                                 mdlUserspj::HasAccess(QStringLiteral("AccessViewField"), 8) ? 2 : 1);
    saved->SetCaption(QStringLiteral("تاريخ ثبت"));
    saved->SetDefaultValue(today);
    f.Add(QStringLiteral("Res5f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));

    // Only saving is checked here. The flag is passed on by reference, so headerSave can stop the
    // command.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            headerSave(cancel);
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Keeps the buttons in step as the user moves between documents; when nothing was fetched,
    // headerShown treats it as no document.
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { headerShown(fetched); });
}

// Sets up the goods lines under the current document. The document view must already exist, both
// as the parent and because its status decides on printing.
void frmErsalDaryaft::buildLines(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewErsalDaryaftHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewErsalDaryaftHa;
    dv->Init(grid, nullptr, commands, navigation, 31);
    dv->SetTableName(QStringLiteral("tErsalDaryaftHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(contractors::kLinesItem));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ErsalDaryaftHaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("ErsalDaryaftID"), QString(), 1);
    // Goods by code or by description, neither finally inactive.
    rowkit::Field *code = f.Add(QStringLiteral("KalaID->KalaCode AS KalaCode"), QStringLiteral("DataCombo"));
    code->SetCaption(QStringLiteral("كد كالا"));
    code->SetComboWhereCondition(QStringLiteral("ISActive <> 3 "));
    // This field and the code field above both go through KalaID, so they are two ways to look up
    // the same goods.
    rowkit::Field *goods = f.Add(QStringLiteral("KalaID->Dsc"), QStringLiteral("DataCombo"));
    goods->SetCaption(QStringLiteral("شرح كالا"));
    goods->SetComboWhereCondition(QStringLiteral("ISActive <> 3 "));
    // Comes from the goods' own row by way of its unit link and is not a column of the line.
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc"))->SetCaption(QStringLiteral("واحد سنجش"));
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار"));
    rowkit::Field *weight = f.Add(QStringLiteral("Kholoos"), QStringLiteral("TextBox"));
    weight->SetCaption(QStringLiteral("وزن/خلوص"));
    f.Add(QStringLiteral("R_RadifeSanadID"), QString(), 1);
    f.Add(QStringLiteral("H_RadifeSanadID"), QString(), 1);
    rowkit::Field *user = f.Add(QStringLiteral("Res1f"), QStringLiteral("TextBox <Disabled>"));
    user->SetCaption(QStringLiteral("ثبت كننده"));
    user->SetDefaultValue(registeredBy());
    user->SetShowsName(true);
    dv->SetParent(DataViewErsalDaryaft);
    // The cast gives null when the field's control is not a line edit. No filter is installed
    // then, and the weight is not filled in by itself.
    txtVazn = qobject_cast<QLineEdit *>(weight->Component());
    if (txtVazn)
        txtVazn->installEventFilter(this);

    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        if (command == rowkit::cmdPrint)
            print();
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Moving between lines does not pass through headerShown, so printing is set here again. It
    // needs status 4; an empty status converts to 0 and leaves it disabled.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this](const rowkit::Record &, bool) {
        const QVariant status = DataViewErsalDaryaft->CurrentRecord().value(u"Res2f");
        DataViewErsalDaryaftHa->SetCommandEnabled(rowkit::cmdPrint, status.toLongLong() == contractors::Final);
    });
}

// Both tabs use the same table, told apart by the kind. The view is made a child of the goods
// lines, so those must be built first.
CXDataView *frmErsalDaryaft::buildNotices(int kind, QWidget *grid, QWidget *commands, QWidget *navigation)
{
    CXDataView *dv = mdlTemplate::NewXDataView(gMainConnection, this);
    dv->Init(grid, nullptr, commands, navigation, 15);
    dv->SetTableName(QStringLiteral("tElameErsalDaryaft"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(contractors::kNoticesItem));
    dv->SetWhere(QStringLiteral("tElameErsalDaryaft.IsDaryaft = ?"), {kind});
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("ElameErsalDaryaftSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("ErsalDaryaftHaID"), QString(), 1);
    // The same value filters the view and fills new rows, so a notice entered on one tab belongs
    // to that tab when the rows are read again.
    f.Add(QStringLiteral("IsDaryaft"), QString(), 1)->SetDefaultValue(kind);
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2)->SetCaption(QStringLiteral("تاريخ"));
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار"));
    dv->SetParent(DataViewErsalDaryaftHa);
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    return dv;
}

// Collects the status and the rights, lets documentCommands decide, and applies the answer to the
// two buttons and to the commands of both views. The stored procedure tests status and rights
// again, so this only governs what the screen offers.
void frmErsalDaryaft::headerShown(bool fetched)
{
    const rowkit::Record row = DataViewErsalDaryaft->CurrentRecord();
    std::optional<int> status;
    // The status stays unset when nothing was fetched or the record has no key yet, which keeps
    // "no document" apart from any status code.
    if (fetched && !rowkit::isEmptyValue(row.value(u"ErsalDaryaftSN")))
        status = int(row.value(u"Res2f").toLongLong());
    contractors::DocumentRights rights;
    rights.superUser = gIsSuperUser;
    // The masks used here are 1 for inserting, 2 for updating and 4 for deleting; the cancel item
    // is tested with 8 alone.
    rights.documentUpdate = mdlUserspj::HasAccess(contractors::kDocumentItem, 2);
    rights.documentDelete = mdlUserspj::HasAccess(contractors::kDocumentItem, 4);
    rights.linesInsert = mdlUserspj::HasAccess(contractors::kLinesItem, 1);
    rights.linesUpdate = mdlUserspj::HasAccess(contractors::kLinesItem, 2);
    rights.linesDelete = mdlUserspj::HasAccess(contractors::kLinesItem, 4);
    rights.cancel = mdlUserspj::HasAccess(contractors::kCancelItem, 8);
    const contractors::DocumentCommands c = contractors::documentCommands(status, rights);
    cmdNahaieeED->setEnabled(c.final);
    cmdEbtalED->setEnabled(c.cancel);
    DataViewErsalDaryaft->SetCommandEnabled(rowkit::cmdEdit, c.edit);
    DataViewErsalDaryaft->SetCommandEnabled(rowkit::cmdDelete, c.remove);
    DataViewErsalDaryaftHa->SetCommandEnabled(rowkit::cmdNew, c.lineNew);
    DataViewErsalDaryaftHa->SetCommandEnabled(rowkit::cmdEdit, c.lineEdit);
    DataViewErsalDaryaftHa->SetCommandEnabled(rowkit::cmdDelete, c.lineDelete);
    DataViewErsalDaryaftHa->SetCommandEnabled(rowkit::cmdPrint, c.print);
}

// Runs before a document is saved: it stamps the day, resets the status, and collects the reasons
// to refuse. The flag is only ever set to true, so a cancellation made elsewhere stays in force.
void frmErsalDaryaft::headerSave(bool &cancel)
{
    rowkit::FieldCollection &f = DataViewErsalDaryaft->Fields();
    // Asked from the server at each save, since a screen left open past midnight would otherwise
    // check against the day it was opened.
    const QString today = Date_Module::ServerShamsiDate(QStringLiteral("LONG"));
    f(QStringLiteral("DateSabt"))->SetValue(today);
    // Editing a document that is not temporary makes it temporary again.
    if (f(QStringLiteral("Res2f"))->Value().toLongLong() > contractors::Temporary)
        f(QStringLiteral("Res2f"))->SetValue(int(contractors::Temporary));
    contractors::HeaderDraft draft;
    draft.date = f(QStringLiteral("Date"))->Value().toString().trimmed();
    draft.receiptNumber = f(QStringLiteral("ShomarehSanad"))->Value().toString();
    draft.today = today;
    draft.receiptRequired = m_receiptRequired;
    const QStringList refusals = contractors::headerRefusals(draft);
    // All reasons are shown one after another, so the user can correct them in one go; the save is
    // cancelled once, after the loop.
    for (const QString &why : refusals) {
        // The refusal about the date is recognised by its text, so the comparison has to use the
        // shared constant and not a copy of the wording.
        if (why == contractors::kDateAfterToday)
            mdlTemplate::MsgBox(why, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
        else
            mdlTemplate::MsgBox(why, 80, windowTitle());
    }
    if (!refusals.isEmpty())
        cancel = true;
}

// Asks for confirmation, calls the procedure with the status seen on the screen, and reads the
// document again. Does nothing without a current document or when the answer is not yes.
void frmErsalDaryaft::changeStatus(int target, const QString &question)
{
    const QVariant document = DataViewErsalDaryaft->CurrentRecord().value(u"ErsalDaryaftSN");
    if (rowkit::isEmptyValue(document))
        return;
    if (mdlTemplate::MsgBox(question, Irreversible | Question | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("تاييد"))
        != IdYes)
        return;
    // Goes to the procedure as the old status. If the screen shows 1 but another user has already
    // made the document final, the stored 4 differs from 1 and the move is refused as stale.
    const int shown = int(DataViewErsalDaryaft->CurrentRecord().value(u"Res2f").toLongLong());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = gMainConnection->CallSP(QStringLiteral("_sp_ChangeVaziyatErsalDaryaft"), {document, target, shown});
    // Each override must be matched by one restore, or the wait cursor stays. It is restored
    // before the message box, which waits for the user.
    QApplication::restoreOverrideCursor();
    if (r != 0)
        mdlTemplate::MsgBox(gMainConnection->LastError(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    // Done after a failure as well, because a refusal may mean that the stored status is no longer
    // the one displayed.
    DataViewErsalDaryaft->FetchCurRecord();
    headerShown(true);
}

// Asks for status 4, which the procedure grants only from status 1 and only when the document has
// a goods line.
void frmErsalDaryaft::cmdNahaieeED_Click()
{
    changeStatus(contractors::Final, QStringLiteral("آيا مطمئن هستيد كه اين ارسال/دريافت نهايي گردد؟"));
}

// Asks for status 6, which the procedure grants only from status 4 and by the right on the cancel
// item.
void frmErsalDaryaft::cmdEbtalED_Click()
{
    changeStatus(contractors::Cancelled, QStringLiteral("آيا مطمئن هستيد كه اين ارسال/دريافت ابطال گردد؟"));
}

// Starts from the stored base condition and not from the one in use, so choosing a date repeatedly
// does not pile up date conditions.
void frmErsalDaryaft::cmdFilter_Click()
{
    if (m_dateCtrl)
        SetFromDateFilter(*DataViewErsalDaryaft, *m_dateCtrl, QStringLiteral("Date"), m_headerBase, kFormName,
                          m_headerParams);
}

// Called when the weight box gets the focus. A weight already typed is left alone, while a box
// holding only spaces counts as empty.
void frmErsalDaryaft::weightEntered()
{
    // An empty box takes the weight of the goods' structure, when it has one.
    const int state = DataViewErsalDaryaftHa->State();
    if ((state != 1 && state != 2) || !txtVazn->text().trimmed().isEmpty())
        return;
    const QVariant goods = DataViewErsalDaryaftHa->Fields()(QStringLiteral("KalaID"))->Value();
    // The lookup goes by the goods, so nothing happens until a line has them.
    if (rowkit::isEmptyValue(goods))
        return;
    QVariantList out;
    // A failed lookup is passed over without a message, since the weight can still be typed by
    // hand.
    if (gMainConnection->CallSP(QStringLiteral("_sp_Get_VaznKala_FromSakhtar"), {goods}, out) != 0)
        return;
    // value(0) gives an invalid variant when the list is empty, so a missing result ends up as
    // zero. Zero is taken as no weight, and the box stays empty instead of showing 0.
    const Decimal weight = Decimal::fromVariantOrZero(out.value(0));
    if (weight.isZero())
        return;
    DataViewErsalDaryaftHa->Fields()(QStringLiteral("Kholoos"))->SetValue(QVariant::fromValue(weight));
    // With the text selected, typing replaces the proposed weight at once.
    mdlPJ::SelectAllText(txtVazn);
}

// Started from the goods lines but prints by the key of the current document. The view's own print
// action is switched off first, so that only this report is shown.
void frmErsalDaryaft::print()
{
    DataViewErsalDaryaftHa->IgnoreDefaultAction();
    mdlKelvandar::InitReportManBaseData();
    if (gReportMan)
        gReportMan->ShowReport(QStringLiteral("ErsalDaryaftHa"), QString(),
                               {DataViewErsalDaryaft->CurrentRecord().value(u"ErsalDaryaftSN")});
}

// Only reacts to the focus and then passes the event on, so the box still handles it as usual.
bool frmErsalDaryaft::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == txtVazn)
        weightEntered();
    return QWidget::eventFilter(watched, event);
}

void frmErsalDaryaft::closeEvent(QCloseEvent *event)
{
    // The date control exists only when the screen was opened with a connection, hence the test.
    if (m_dateCtrl)
        m_dateCtrl->Done();
    ViewScreen::closeEvent(event);
}

// Runs while static objects are initialised, before main. The form name is defined further up in
// the same file and is therefore ready by then. The screen is created without a parent and deletes
// itself on closing.
static const bool kRegistered =
    ScreenRegistry::addScreen(kFormName, [] { return static_cast<QWidget *>(new frmErsalDaryaft); });
