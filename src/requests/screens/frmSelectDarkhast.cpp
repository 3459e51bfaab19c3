/*
 * Runs one modal list dialog in three variants, chosen by the Lists value given to the
 * constructor. The constructor builds the widgets without touching the database; Load then binds
 * the lists, sets the dates, makes Viewer and restores the saved filters. cmdOk_Click turns the
 * filters into positional arguments of a stored procedure and hands the rows to Viewer, whose
 * GetGridProperties signal brings formatGrid. The outcome is left in m_selected and blnOk, written
 * by cmdSelect_Click or reject. blnGrp has to be set before Load, because Load decides there
 * whether vsFlx exists and rows can be ticked.
 */
#include "requests/screens/frmSelectDarkhast.h"

#include "db/JalaliCalendar.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/ViewerGrid.h"
#include "framework/RegistrySettings.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/EnterKey.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "requests/UnitKinds.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The value of a combo's entry whose text is typed; invalid when none.
QVariant matched(const QComboBox *combo)
{
    // The text is looked up, not the current index: in an editable combo the user can type over an
    // entry while the index still points at the old one.
    const int i = rowkit::ComboSearch::indexOfText(const_cast<QComboBox *>(combo), combo->currentText());
    // Empty text counts as no choice even if some entry has an empty caption.
    return i >= 0 && !combo->currentText().isEmpty() ? combo->itemData(i) : QVariant();
}

// Shows `value` in the combo when it is one of its entries (a saved text
// compared with each entry's value as that value's kind: a code, a key or a
// text); else empties it.
void choose(QComboBox *combo, const QString &value)
{
    // A miss gives a negative index; the edit text is then cleared too, so matched() reports no
    // choice afterwards.
    const int i = rowkit::ComboSearch::indexOfValue(combo, value);
    combo->setCurrentIndex(i);
    if (i < 0)
        combo->setEditText(QString());
}

// The text form of an entry's value, used both for the saved filters and for the code arguments of
// cmdOk_Click. choose() must be able to find the entry again from this text, so changing the form
// also affects filters already saved.
QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // The exact type is tested as well, so a value that could merely be converted to a Key, such
    // as a code, keeps its own text.
    if (v.canConvert<Key>() && v.userType() == qMetaTypeId<Key>())
        return v.value<Key>().toString();
    return v.toString();
}

// The captions of the list, after the grid's fixed column.
const char16_t *const kWarehouseCaptions =
    u"||نوع درخواست|شماره درخواست|واحد درخواست كننده| تاريخ || گروه كالا ||كد كالا|نام كالا|مقدار/تعداد||واحد سنجش"
    u"|قبلادرخواست شده|ميتوانددرخواست خريد شود|توقف درخواست|توضيحات";
// Captions go by position, so adding, dropping or moving a column in the procedure's result means
// changing the matching string here. An empty caption between two bars still takes up its column.
const char16_t *const kOrderCaptions =
    u"||نوع درخواست|شماره درخواست|واحد درخواست كننده| تاريخ || گروه كالا ||كد كالا|نام كالا|مقدار/تعداد||واحد سنجش"
    u"|قبلاسفارش شده|ميتواندسفارش شود|توقف سفارش|توضيحات";
const char16_t *const kOrderLineCaptions =
    u"|شماره سفارش |تاريخ |قيمت برآوردي|في ط ت سفارش|في ط ت فاكتور| گروه كالا |كد كالا|نام كالا|مقدار سفارش"
    u"|مقدار فاكتور شده|مانده سفارش|واحد سنجش|";
// One leading bar more than kOrderCaptions: every caption sits one column further on, so the two
// strings cannot be exchanged.
const char16_t *const kOrderGroupCaptions =
    u"|||نوع درخواست|شماره درخواست|واحد درخواست كننده| تاريخ || گروه كالا ||كد كالا|نام كالا|مقدار/تعداد||واحد سنجش"
    u"|قبلاسفارش شده|ميتواندسفارش شود|توقف سفارش|توضيحات";

} // namespace

frmSelectDarkhast::frmSelectDarkhast(QWidget *parent) : frmSelectDarkhast(Lists::RequestRowsForOrders, parent) {}

// Both list members are const, so a dialog keeps its variant for life. The virtual
// orderLineArguments must not be called from here or from build(), since a derived override is not
// yet in effect during construction.
frmSelectDarkhast::frmSelectDarkhast(Lists lists, QWidget *parent)
    : QDialog(parent), m_lists(lists), m_forOrders(lists == Lists::RequestRowsForOrders)
{
    const bool orderLines = lists == Lists::OrderLinesForInvoices;
    // The object name is also part of the settings section, so each variant keeps its own filters;
    // renaming one loses sight of what was saved under the old name.
    setObjectName(orderLines        ? QStringLiteral("frmSelectSefaresh")
                      : m_forOrders ? QStringLiteral("frmSelectDarkhast")
                                    : QStringLiteral("frmSelectDarkhast_"));
    setWindowTitle(orderLines        ? QStringLiteral("انتخاب سفارش براي ثبت فاكتور")
                       : m_forOrders ? QStringLiteral("انتخاب درخواست براي ثبت سفارش")
                                     : QStringLiteral("انتخاب درخواست براي درخواست خريد"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(1000, 600);
    build();
}

frmSelectDarkhast::~frmSelectDarkhast()
{
    // Runs while the child widgets still exist; QObject deletes them only after this destructor
    // body.
    unload();
}

frmSelectDarkhast_::frmSelectDarkhast_(QWidget *parent) : frmSelectDarkhast(Lists::WarehouseRows, parent) {}

// Makes widgets and connections only. blnGrp is still at its default here, so whatever depends on
// group mode belongs in Load.
void frmSelectDarkhast::build()
{
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        return e;
    };
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->installEventFilter(this);
        return c;
    };
    txtFShomareh = edit("txtFShomareh");
    txtTShomareh = edit("txtTShomareh");
    txtFDate = edit("txtFDate");
    txtTDate = edit("txtTDate");
    dbcFGKala = combo("dbcFGKala");
    dbcTGKala = combo("dbcTGKala");
    dbcFKala = combo("dbcFKala");
    dbcTKala = combo("dbcTKala");
    const bool orderLines = m_lists == Lists::OrderLinesForInvoices;
    // dbcDep has no initialiser in the class, so it needs a value on both paths; later loops test
    // it for null.
    dbcDep = orderLines ? nullptr : combo("dbcDep");

    auto *filters = new QHBoxLayout;
    const auto pair = [this, filters](const QString &title, QWidget *from, QWidget *to) {
        auto *frame = new QGroupBox(title, this);
        auto *g = new QGridLayout(frame);
        g->addWidget(new QLabel(QStringLiteral("از "), frame), 0, 0);
        g->addWidget(from, 0, 1);
        if (to) {
            g->addWidget(new QLabel(QStringLiteral("تا "), frame), 1, 0);
            g->addWidget(to, 1, 1);
        }
        filters->addWidget(frame);
        return frame;
    };
    if (m_forOrders) {
        dbcNoeDarkhast = combo("dbcNoeDarkhast");
        auto *frame = new QGroupBox(QStringLiteral("نوع درخواست"), this);
        (new QVBoxLayout(frame))->addWidget(dbcNoeDarkhast);
        filters->addWidget(frame);
    }
    pair(orderLines ? QStringLiteral("شماره سفارش") : QStringLiteral("شماره درخواست"), txtFShomareh, txtTShomareh);
    pair(orderLines ? QStringLiteral("تاريخ سفارش") : QStringLiteral("تاريخ درخواست"), txtFDate, txtTDate);
    pair(QStringLiteral("گروه كالا"), dbcFGKala, dbcTGKala);
    pair(QStringLiteral("كالا"), dbcFKala, dbcTKala);
    if (dbcDep) {
        auto *dep = new QGroupBox(QStringLiteral("واحد متقاضي"), this);
        (new QVBoxLayout(dep))->addWidget(dbcDep);
        filters->addWidget(dep);
    }

    cmdOk = new QPushButton(orderLines ? QStringLiteral("مشاهده سفارش") : QStringLiteral("مشاهده درخواست "), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdSelect = new QPushButton(QStringLiteral("انتخاب"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // Stays off until cmdOk_Click has brought at least one row.
    cmdSelect->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("انصراف"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Buttons in a QDialog are auto-default by default, and Enter in a filter could then press one
    // instead of moving on.
    for (QPushButton *b : {cmdOk, cmdSelect, cmdCancel})
        b->setAutoDefault(false);

    // GridBox fills picGrid and picN through the pointers, so they can be named only after this
    // call.
    QWidget *list = GridBox(this, &picGrid, nullptr, &picN, QStringLiteral("ليست درخواستهاي باز"));
    picGrid->setObjectName(QStringLiteral("picGrid"));
    picN->setObjectName(QStringLiteral("picN"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &frmSelectDarkhast::cmdOk_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSelectDarkhast::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectDarkhast::cmdCancel_Click);
}

void frmSelectDarkhast::Load()
{
    // Without a connection this returns before m_loaded is set, so a later call can still do the
    // work.
    if (m_loaded || !gMainConnection)
        return;
    m_loaded = true;
    // From the first day of this Jalali year to today.
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    m_fromDate = new rowkit::DateCtrl(txtFDate, this);
    m_toDate = new rowkit::DateCtrl(txtTDate, this);
    // Defaults only: on day 12 of month 5 of 1403 the range runs from day 1 of month 1 of 1403 to
    // that day, until restoreFilters puts saved dates over it.
    m_fromDate->SetValue(jalali::compose8(today.year, 1, 1));
    m_toDate->SetValue(jalali::compose8(today));

    // Goods groups and goods are bound by code, not by their SN; that is why cmdOk_Click sends
    // them as text, while department and kind go as keys.
    for (QComboBox *c : {dbcFGKala, dbcTGKala})
        gMainConnection->BindComponent(c,
                                       QStringLiteral("SELECT GorooheKalaSN, GorooheKalaCode, Dsc FROM vw_aGorooheKala"
                                                      " ORDER BY GorooheKalaCode"),
                                       QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    for (QComboBox *c : {dbcFKala, dbcTKala})
        gMainConnection->BindComponent(c,
                                       QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode"),
                                       QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    if (dbcDep)
        gMainConnection->BindComponent(dbcDep,
                                       QStringLiteral("SELECT DepID, DepCode, DepName FROM tDeparteman ORDER BY DepID"),
                                       QStringLiteral("DepID"), QStringLiteral("DepName"));
    if (dbcNoeDarkhast) {
        // The fragment carries its SQL and the matching parameters; both must be passed on
        // together.
        const db::stock::Fragment unitKinds = requests::unitKinds(gKelvandarSN);
        gMainConnection->BindComponent(dbcNoeDarkhast, unitKinds.text, QStringLiteral("TKhadamatSN"),
                                       QStringLiteral("Sharh"), unitKinds.params);
    }
    // Filling a combo can make its first entry current, which would act as a filter nobody chose,
    // so all are emptied before the saved choices come back.
    for (QComboBox *c : {dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, dbcDep, dbcNoeDarkhast})
        if (c)
            choose(c, QString());

    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(picGrid, picN);
    // Connected before any rows are set, so the first result is formatted too.
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmSelectDarkhast::formatGrid);
    // vsFlx doubles as the group-mode switch: while it is null, ToggleTick and the grid part of
    // eventFilter do nothing and this double click is not connected.
    if (blnGrp) {
        vsFlx = Viewer->Grid();
        vsFlx->installEventFilter(this);
        // In a Qt item view keys arrive at the view and mouse events at its viewport, so both are
        // watched.
        vsFlx->viewport()->installEventFilter(this);
        connect(vsFlx, &rowkit::Grid::DblClick, this, [this](int, int) { cmdSelect_Click(); });
    }
    mdlMain::CenterForm(this);
    // Has to come last: it needs the date controls, and a saved code can be chosen only once the
    // lists hold their entries.
    restoreFilters();
}

void frmSelectDarkhast::showEvent(QShowEvent *event)
{
    Load();
    QDialog::showEvent(event);
}

// For the warehouse picker this gives "frmSelectDarkhast_\FilterData".
QString frmSelectDarkhast::settingsSection() const
{
    return objectName() + QStringLiteral("\\FilterData");
}

// Needs Load to have run, since the date controls are null before. Combo text that matches no
// entry is saved as empty, so it does not come back next time.
void frmSelectDarkhast::saveFilters() const
{
    const QString section = settingsSection();
    RegistrySettings::SaveSetting(section, QStringLiteral("txtFDate"), m_fromDate->Value());
    RegistrySettings::SaveSetting(section, QStringLiteral("txtTDate"), m_toDate->Value());
    for (QLineEdit *e : {txtFShomareh, txtTShomareh})
        RegistrySettings::SaveSetting(section, e->objectName(), e->text().trimmed());
    for (QComboBox *c : {dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, dbcDep, dbcNoeDarkhast})
        if (c)
            RegistrySettings::SaveSetting(section, c->objectName(), valueText(matched(c)));
}

// The dates pass their current value as the default, so with nothing saved the range set by Load
// stays; number boxes and combos fall back to empty.
void frmSelectDarkhast::restoreFilters()
{
    const QString section = settingsSection();
    m_fromDate->SetValue(RegistrySettings::GetSetting(section, QStringLiteral("txtFDate"), m_fromDate->Value()));
    m_toDate->SetValue(RegistrySettings::GetSetting(section, QStringLiteral("txtTDate"), m_toDate->Value()));
    for (QLineEdit *e : {txtFShomareh, txtTShomareh})
        e->setText(RegistrySettings::GetSetting(section, e->objectName()));
    for (QComboBox *c : {dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, dbcDep, dbcNoeDarkhast})
        if (c)
            choose(c, RegistrySettings::GetSetting(section, c->objectName()));
}

void frmSelectDarkhast::cmdOk_Click()
{
    Load();
    // Still null when Load found no connection.
    if (!Viewer)
        return;
    const auto code = [](QComboBox *c) { return valueText(matched(c)); };
    // An unmatched combo sends a zero key here, where code() sends an empty text.
    const auto key = [](QComboBox *c) {
        const QVariant v = matched(c);
        return QVariant::fromValue(v.isValid() ? Key::fromVariantOrZero(v) : Key());
    };
    const bool orderLines = m_lists == Lists::OrderLinesForInvoices;
    // The order of the arguments is the contract with the procedures. Order rows send 12: unit,
    // order, two dates, two numbers, four goods codes, department and kind. Warehouse rows send
    // 11, without the order and with NoeDarkhast as the kind.
    QVariantList args{QVariant::fromValue(gKelvandarSN)};
    if (m_forOrders || orderLines)
        args << QVariant::fromValue(m_order);
    args << m_fromDate->Value().trimmed() << m_toDate->Value().trimmed() << txtFShomareh->text().trimmed()
         << txtTShomareh->text().trimmed() << code(dbcFGKala) << code(dbcTGKala) << code(dbcFKala) << code(dbcTKala);
    // Streaming one list into another appends its elements one by one, so the override's values
    // become separate arguments after the first ten.
    if (orderLines)
        args << orderLineArguments();
    else
        args << key(dbcDep) << (m_forOrders ? key(dbcNoeDarkhast) : QVariant::fromValue(NoeDarkhast));
    // Saved before the call, so the filters are kept even when the query fails.
    saveFilters();
    // blnGrp matters only for request rows picked for an order; the other two lists are tested
    // first.
    const QString procedure = orderLines ? QStringLiteral("_sp_GhabeleFactor")
        : !m_forOrders                   ? QStringLiteral("__sp_GhabeleDarkhast")
        : blnGrp                         ? QStringLiteral("_sp_GhabeleSefareshGrp")
                                         : QStringLiteral("_sp_GhabeleSefaresh");
    // After a failure the message is shown and the returned set still goes to the viewer, so the
    // list and the select button reflect this call and not the previous one.
    const db::RecordSet rows = gMainConnection->SPRecordset(procedure, args);
    if (!gMainConnection->LastError().isEmpty())
        mdlTemplate::MsgBox(gMainConnection->LastError(),
                            rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight
                                | rowkit::Prompts::MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    Viewer->SetDataSource(rows);
    cmdSelect->setEnabled(Viewer->HasRows());
}

// Slot of the viewer's GetGridProperties signal. Columns are found by name and a missing one gives
// a negative index, so one routine can serve results with different columns.
void frmSelectDarkhast::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    const bool orderLines = m_lists == Lists::OrderLinesForInvoices;
    const char16_t *captions = orderLines ? kOrderLineCaptions
        : !m_forOrders                    ? kWarehouseCaptions
        : blnGrp                          ? kOrderGroupCaptions
                                          : kOrderCaptions;
    g->SetFormatString(QString::fromUtf16(captions));
    // The order-line list has its own hidden columns and no ticks, so it ends here.
    if (orderLines) {
        for (const char *hidden :
             {"SefareshSN", "KelvandarID", "GorooheKalaID", "KalaID", "PeymankarID", "SefareshHaSN"})
            if (const int c = g->ColIndex(QString::fromLatin1(hidden)); c >= 0)
                g->SetColHidden(c, true);
        SetViewerGridLook(g);
        return;
    }
    for (const char *hidden :
         {"DarkhastHaSN", "GorooheKalaID", "KalaID", "VahedeSanjeshID", "TavaghofeSefaresh", "KalaName"}) {
        // KalaName is the exception in this loop: it is hidden for order rows but stays visible
        // for warehouse rows.
        const int c = g->ColIndex(QString::fromLatin1(hidden));
        // The goods name of the order list is its "Kala" column.
        if (c >= 0 && !(hidden == QByteArrayView("KalaName") && !m_forOrders))
            g->SetColHidden(c, true);
    }
    const int stop = g->ColIndex(QStringLiteral("TavaghofeSefaresh"));
    if (stop >= 0)
        g->SetColDataType(stop, rowkit::dtBoolean);
    // Typed as boolean to match ToggleTick, which writes "1" and "0" into it.
    const int sel = g->ColIndex(QStringLiteral("Sel"));
    if (sel >= 0)
        g->SetColDataType(sel, rowkit::dtBoolean);
    SetViewerGridLook(g);
}

// The key is stored first, even when the list is empty or lacks that row, so SelectedSN returns it
// until a row is taken or reject clears it.
void frmSelectDarkhast::SetSelectedSN(Key row)
{
    m_selected = row;
    if (row.isZero() || !Viewer)
        return;
    rowkit::Grid *g = Viewer->Grid();
    const int col = g->ColIndex(keyColumn());
    // Grid rows count the fixed rows: with one fixed row and three data rows, r runs from 1 to 3.
    for (int r = g->FixedRows(); r < g->FixedRows() + Viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(Viewer->FieldValue(keyColumn(), r)) == row) {
            g->SetRow(r);
            if (col >= 0)
                g->SetCol(col);
            return;
        }
}

void frmSelectDarkhast::cmdSelect_Click()
{
    if (!Viewer)
        return;
    rowkit::Grid *g = Viewer->Grid();
    const int row = g->Row();
    // With no data row current, m_selected keeps the key it had, for instance one given to
    // SetSelectedSN.
    if (Viewer->HasRows() && row >= g->FixedRows())
        m_selected = Key::fromVariantOrZero(Viewer->FieldValue(keyColumn(), row));
    blnOk = true;
    hide();
    done(Accepted);
}

void frmSelectDarkhast::cmdCancel_Click()
{
    // Goes through the override below, as Escape does in a QDialog, so every such exit resets the
    // results alike.
    reject();
}

QString frmSelectDarkhast::keyColumn() const
{
    return m_lists == Lists::OrderLinesForInvoices ? QStringLiteral("SefareshHaSN") : QStringLiteral("DarkhastHaSN");
}

void frmSelectDarkhast::reject()
{
    // Leaving takes nothing, also when the caller had named a row; the
    // order-line picker gives back the caller's line (blnOk tells).
    if (m_lists != Lists::OrderLinesForInvoices)
        m_selected = Key();
    // Without this an instance shown again after an accepted run would still report rows as taken.
    blnOk = false;
    QDialog::reject();
}

// Rows without a request-row key cannot be ticked. Anything but "1" counts as unticked, so an
// empty cell goes to "1", then "0", then "1" again.
void frmSelectDarkhast::ToggleTick(int row)
{
    if (!vsFlx || row < vsFlx->FixedRows() || Viewer->FieldText(QStringLiteral("DarkhastHaSN"), row).isEmpty())
        return;
    const int sel = vsFlx->ColIndex(QStringLiteral("Sel"));
    vsFlx->SetTextMatrix(row, sel, vsFlx->TextMatrix(row, sel) == u"1" ? QStringLiteral("0") : QStringLiteral("1"));
}

bool frmSelectDarkhast::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a filter moves on as Tab does; an editable list would
    // otherwise take the typed text as a new entry and keep the focus.
    if (qobject_cast<QLineEdit *>(watched) || qobject_cast<QComboBox *>(watched))
        if (rowkit::moveOnEnter(static_cast<QWidget *>(watched), event))
            return true;
    if (vsFlx && (watched == vsFlx || watched == vsFlx->viewport())) {
        // The event is consumed, so the grid does not also act on the space key.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            ToggleTick(vsFlx->Row());
            return true;
        }
        // The release is not consumed: after the toggle it goes on to the grid's normal handling.
        // Only the viewport's event is used because the position is in its coordinates.
        if (event->type() == QEvent::MouseButtonRelease && watched == vsFlx->viewport()) {
            const auto *me = static_cast<QMouseEvent *>(event);
            // indexAt gives a model row, which differs from the grid's numbering; gridRowOf
            // converts it for ToggleTick.
            const QModelIndex at = vsFlx->indexAt(me->position().toPoint());
            if (me->button() == Qt::LeftButton && at.isValid())
                ToggleTick(vsFlx->gridRowOf(at.row()));
        }
    }
    // selectAll is queued because a mouse press that gives the focus goes on to place the cursor,
    // which would undo a selection made at once.
    if (event->type() == QEvent::FocusIn) {
        // Entering a number box selects its text; an empty or unmatched
        // end of a range takes the other end's value.
        if (auto *e = qobject_cast<QLineEdit *>(watched); e == txtFShomareh || e == txtTShomareh)
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
        const QPair<QComboBox *, QComboBox *> pairs[] = {{dbcFGKala, dbcTGKala}, {dbcFKala, dbcTKala}};
        for (const auto &[from, to] : pairs) {
            // Works from either end: with group 12 in the from box and nothing valid in the to
            // box, entering the to box sets 12, a range of one group. Unmatched typed text is
            // replaced.
            QComboBox *self = watched == from ? from : watched == to ? to : nullptr;
            QComboBox *other = self == from ? to : from;
            if (self && !matched(self).isValid() && matched(other).isValid())
                choose(self, valueText(matched(other)));
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Number boxes are completed on leaving: 25 in one and nothing in the other becomes 25 to
        // 25, in either direction.
        if (watched == txtFShomareh && !txtFShomareh->text().trimmed().isEmpty()
            && txtTShomareh->text().trimmed().isEmpty())
            txtTShomareh->setText(txtFShomareh->text().trimmed());
        if (watched == txtTShomareh && !txtTShomareh->text().trimmed().isEmpty()
            && txtFShomareh->text().trimmed().isEmpty())
            txtFShomareh->setText(txtTShomareh->text().trimmed());
        // The order picker also fills an empty to-end when the from-end is left.
        if (m_forOrders) {
            // Needed besides the filling on entry, so that going straight from the from box to the
            // button still sends both ends.
            const QPair<QComboBox *, QComboBox *> pairs[] = {{dbcFGKala, dbcTGKala}, {dbcFKala, dbcTKala}};
            for (const auto &[from, to] : pairs)
                if (watched == from && matched(from).isValid() && !matched(to).isValid())
                    choose(to, valueText(matched(from)));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSelectDarkhast::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on as Tab does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog's own handling would look for a default button to press; this also covers
        // widgets that eventFilter does not handle.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The pointers are tested one by one because a dialog that was never loaded has neither date
// controls nor a viewer.
void frmSelectDarkhast::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (gMainConnection)
        for (QComboBox *c : {dbcFGKala, dbcTGKala, dbcFKala, dbcTKala})
            gMainConnection->UnboundComponent(c);
    if (m_fromDate)
        m_fromDate->Done();
    if (m_toDate)
        m_toDate->Done();
    if (Viewer)
        Viewer->Done();
}

// pickOne calls this before its prepare step, so prepare can already use Viewer, but setting
// blnGrp there comes too late. Override cursors stack in Qt, so each set needs its restore.
void frmSelectDarkhast::loadWaiting()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Load();
    QApplication::restoreOverrideCursor();
}

// Reads the viewer's current row, the one cmdSelect_Click took its key from. Viewer is not tested,
// so Load must have run with a connection.
rowkit::Record frmSelectDarkhast::takenRecord() const
{
    return Viewer->CurrentRecord();
}
