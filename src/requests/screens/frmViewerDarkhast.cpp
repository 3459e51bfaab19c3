/*
 * Reports purchase requests in one of three layouts and keeps what it shows tied to the last run,
 * not to the buttons. Filter reads the controls; composeQuery turns the result into a query and
 * records it in m_lastQuery, with its layout in m_mode. Grid colours, the name of the column
 * choice, printing and the orders button all go by these two members, so choosing another layout
 * has no effect on them until the next run. From a row by date that has orders, cmdSefaresh_Click
 * fills the orders window and runs it.
 */
#include "requests/screens/frmViewerDarkhast.h"

#include "db/Preferences.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Viewer.h"
#include "requests/UnitKinds.h"
#include "requests/prints/dsrDarkhastList.h"
#include "requests/screens/frmViewerDarkhastSef.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmViewerDarkhast);

namespace {

using requests::purchasereport::Layout;

// Empty parts are kept, so each bar counts: "a||b" gives three captions, the middle one empty.
// Dropping a bar from a run of them would shift the captions that follow.
QStringList captions(const char16_t *text)
{
    return QString::fromUtf16(text).split(u'|');
}

// Captions, hidden and merged columns of each layout.
struct LayoutDesign {
    // Captions go by position, while hidden and merged columns go by name. A change in the query's
    // column order therefore touches the captions only, a renamed column the other two.
    QStringList captions, hidden, merged;
    const char *designer; // the request list that prints it
};

// The index is the layout number: 0 by date, 1 per goods, 2 per request. Values outside are
// clamped, so 5 gives the third design and -1 the first. The designs are built once, on the first
// call, and the returned reference stays valid.
const LayoutDesign &designOf(int mode)
{
    static const QStringList merged{QStringLiteral("Sharh"), QStringLiteral("DarkhastDate"),
                                    QStringLiteral("DarkhastNO"), QStringLiteral("Depname")};
    static const LayoutDesign designs[] = {
        {captions(u" |نوع درخواست| تاريخ درخواست | شماره درخواست |واحد|وضعيت خريد| كد گروه | گروه|كد كالا|كالا |"
                  u" كالاي بدون كد|واحد | تعداد درخواستي| نياز از تاريخ|نياز تا تاريخ|محل ارسال|توضيحات درخواست|"
                  u"توضيحات رديف درخواست|||||||||||تعداد سفارش|مجموع سفارش|مجموع فاكتور|مجموع رسيد|تاريخ رسيد|"
                  u"وضعيت رديف "),
         {QStringLiteral("DarkhastSN"), QStringLiteral("TKhadamatID"), QStringLiteral("DepId"),
          QStringLiteral("TasvibKonandehID"), QStringLiteral("DarkhastHaSN"), QStringLiteral("GorooheKalaID"),
          QStringLiteral("KalaID"), QStringLiteral("KalaName"), QStringLiteral("VahedeSanjeshID"),
          QStringLiteral("AnbarID"), QStringLiteral("TozihDarkhast"), QStringLiteral("TozihDarkhastHa"),
          QStringLiteral("GorooheKalaCode")},
         merged,
         "dsrDarkhastList"},
        {captions(u"| كد گروه | گروه|كد كالا|كالا | كالاي بدون كد|واحد |مجموع تعداد درخواستي|تعداد درخواست||||"
                  u"مجموع تعداد سفارش|مجموع سفارش|مجموع فاكتور|مجموع رسيد"),
         {QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"), QStringLiteral("KalaName"),
          QStringLiteral("VahedeSanjeshID"), QStringLiteral("GorooheKalaCode")},
         {},
         "dsrDarkhastList1"},
        {captions(u"|تاريخ درخواست|شماره درخواست|نوع درخواست|واحد|وضعيت خريد|توضيحات درخواست "),
         {},
         merged,
         "dsrDarkhastList_Kharid"},
    };
    return designs[qBound(0, mode, 2)];
}

// Starts with the by-date design, in step with m_mode being 0 and optTafkik being checked at
// first; composeQuery replaces captions, hidden and merged columns at each run.
QueryScreenDesign screenDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmViewerDarkhast");
    d.caption = QStringLiteral("گزارش درخواستها");
    d.helpPage = QStringLiteral("Html\\Re Darkhast.htm");
    d.dateCaption = QStringLiteral(" تاريخ درخواست  ");
    d.columnCaptions = designOf(0).captions;
    d.hiddenColumns = designOf(0).hidden;
    d.mergedColumns = designOf(0).merged;
    d.prints = true;
    return d;
}

} // namespace

frmViewerDarkhast::frmViewerDarkhast(QWidget *parent) : QueryScreen(screenDesign(), parent)
{
    using namespace reportparts;
    const db::stock::Fragment unitKinds = requests::unitKinds(gKelvandarSN);
    lstAnbar = kindsList(this, unitKinds.text, unitKinds.params);
    auto *kinds = new QVBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("انتخاب نوع درخواست"), this));
    kinds->addWidget(lstAnbar);
    filterPanel()->addLayout(kinds);

    groupAndGoodsBoxes(this, &dbcFGKala, &dbcTGKala, &dbcFKala, &dbcTKala);
    fraGKala = rangeFrame(this, QStringLiteral(" گروه كالا "), dbcFGKala, dbcTGKala);
    fraKala = rangeFrame(this, QStringLiteral(" كالا "), dbcFKala, dbcTKala);
    txtKalaDsc = new QLineEdit(fraKala);
    txtKalaDsc->setObjectName(QStringLiteral("txtKalaDsc"));
    // The cast is unchecked: it holds only while rangeFrame lays its frame out with a QGridLayout.
    // Rows 0 and 1 are taken by the range, so the name box goes to row 2.
    auto *goodsGrid = static_cast<QGridLayout *>(fraKala->layout()); // rangeFrame's two lines
    goodsGrid->addWidget(new QLabel(QStringLiteral("شرح"), fraKala), 2, 0);
    goodsGrid->addWidget(txtKalaDsc, 2, 1);
    filterPanel()->addWidget(fraGKala);
    filterPanel()->addWidget(fraKala);
    numberBoxes(this, &txtFShomareh, &txtTShomareh);
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral(" شماره درخواست "), txtFShomareh, txtTShomareh));

    optOpenDarkhast = option(QStringLiteral("optOpenDarkhast"), QStringLiteral("درخواستهاي باز"));
    optAllDarkhast = option(QStringLiteral("optAllDarkhast"), QStringLiteral("کليه درخواستها"));
    fraDarkhast = optionFrame(this, QStringLiteral(" درخواستها "), optOpenDarkhast, optAllDarkhast, false);
    optTafkik = option(QStringLiteral("optTafkik"), QStringLiteral("به تفكيك تاريخ"));
    optSarjam = option(QStringLiteral("optSarjam"), QStringLiteral("سرجمع تاريخ"));
    OptDarkhast = option(QStringLiteral("OptDarkhast"), QStringLiteral("وضعيت درخواستها"));
    auto *fraTafkik = new QGroupBox(QStringLiteral(" نوع تفكيك "), this);
    auto *layouts = new QVBoxLayout(fraTafkik);
    for (QRadioButton *o : {optTafkik, optSarjam, OptDarkhast}) {
        // Radio buttons exclude one another within one parent. Sharing this frame makes the three
        // layouts one group, apart from the open/all pair.
        o->setParent(fraTafkik);
        layouts->addWidget(o);
        connect(o, &QRadioButton::toggled, this, &frmViewerDarkhast::layoutChosen);
    }
    // The slot is already connected, so checking a button here can run layoutChosen at once; the
    // three frames it switches and OptDarkhast must exist by now.
    optTafkik->setChecked(true);
    auto *options = new QVBoxLayout;
    options->addWidget(fraDarkhast);
    options->addWidget(fraTafkik);
    filterPanel()->addLayout(options);

    cmdSefaresh = new QPushButton(QStringLiteral("مشاهده سفارشات خريد"));
    cmdSefaresh->setObjectName(QStringLiteral("cmdSefaresh"));
    // Stays off until currentRowChanged finds a row that has orders.
    cmdSefaresh->setEnabled(false);
    addCommand(cmdSefaresh);
    connect(cmdSefaresh, &QPushButton::clicked, this, [this] { cmdSefaresh_Click(); });
}

// Switching layouts toggles two buttons, so this can run twice for one click. It looks only at the
// present state of OptDarkhast, which makes the repetition harmless. Dates, kinds and request
// numbers stay open in all layouts.
void frmViewerDarkhast::layoutChosen()
{
    // One line per request: the row filters do not apply (their values still narrow).
    const bool rows = !OptDarkhast->isChecked();
    for (QGroupBox *frame : {fraDarkhast, fraGKala, fraKala})
        frame->setEnabled(rows);
}

// Gives each layout its own column choice, for example "frmViewerDarkhast\1" per goods. It uses
// the layout of the last run, since that is the one whose columns are in the grid.
QString frmViewerDarkhast::chooserName() const
{
    return QStringLiteral("frmViewerDarkhast\\") + QString::number(m_mode);
}

// Without a connection the units keep the filter's default; the other values are still read.
std::optional<requests::purchasereport::Filter> frmViewerDarkhast::Filter() const
{
    requests::purchasereport::Filter f;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    if (gMainConnection)
        f.units = db::preferences::systemUnits(gMainConnection->db(), gKelvandarSN);
    f.kinds = queryfilters::selectedKeys(lstAnbar);
    QVariant fromGroup, toGroup;
    QString fromGoods, toGoods;
    reportparts::readGoodsRanges(dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, &fromGroup, &toGroup, &fromGoods, &toGoods);
    // No value means that end of the range is open, which must stay distinct from the number 0.
    const auto number = [](const QVariant &v) {
        return v.isValid() && !v.isNull() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    };
    f.fromGroup = number(fromGroup);
    f.toGroup = number(toGroup);
    // An empty string can still make a valid QVariant, which would convert to 0 and become a real
    // limit. It is therefore turned into an invalid one first: "" gives no limit, "120" gives 120.
    f.fromGoods = number(fromGoods.isEmpty() ? QVariant() : QVariant(fromGoods));
    f.toGoods = number(toGoods.isEmpty() ? QVariant() : QVariant(toGoods));
    // One bad number box drops the whole filter, so no query is made from the remaining values.
    if (!reportparts::requestNumbers(txtFShomareh, txtTShomareh, &f.fromNo, &f.toNo))
        return std::nullopt;
    f.description = txtKalaDsc->text();
    f.openOnly = optOpenDarkhast->isChecked();
    // optTafkik is not tested: by date is what remains when neither of the other two is checked.
    f.layout = OptDarkhast->isChecked() ? Layout::PerRequest
        : optSarjam->isChecked()        ? Layout::PerGoods
                                        : Layout::ByDate;
    return f;
}

// m_mode changes only after the filter has been accepted. A refused run thus leaves m_mode and
// m_lastQuery both describing the former run, and printing still pairs the right query with the
// right request list.
std::optional<db::ReportQuery> frmViewerDarkhast::composeQuery()
{
    const std::optional<requests::purchasereport::Filter> f = Filter();
    if (!f || !gMainConnection)
        return std::nullopt;
    m_mode = int(f->layout);
    const LayoutDesign &d = designOf(m_mode);
    setColumnCaptions(d.captions);
    setHiddenColumns(d.hidden);
    setMergedColumns(d.merged);
    m_lastQuery = requests::purchasereport::query(gMainConnection->db(), *f);
    return m_lastQuery;
}

// First resets the colour of all columns: after a change of layout the number of the former red
// column may belong to another column.
void frmViewerDarkhast::formatGridMore(rowkit::Grid *g)
{
    // The requested quantities red, in the layouts that show them; as the
    // rows are painted, so that no row is read for it.
    for (int c = 0; c < g->Cols(); ++c)
        g->SetColForeColor(c, QColor());
    if (m_mode == 2)
        return;
    if (const int c = g->ColIndex(QStringLiteral("DarkhastTedad")); c >= 0)
        g->SetColForeColor(c, QColor(255, 0, 0));
}

// The orders button needs the by-date layout, a loaded row below the fixed ones and a CountSef
// above 0. With one fixed row and one loaded row there is no data, and the test ends before the
// current record is read. A null CountSef converts to 0 and leaves the button off.
void frmViewerDarkhast::currentRowChanged()
{
    const rowkit::CViewer *viewer = Viewer ? Viewer->Viewer() : nullptr;
    // The rows read so far tell whether there is one: the rest is not read for it.
    const rowkit::Grid *g = Viewer->Grid();
    cmdSefaresh->setEnabled(viewer && m_mode == 0 && g->LoadedRows() > g->FixedRows()
                            && viewer->CurrentRecord().value(u"CountSef").toLongLong() > 0);
}

// The designer comes from m_mode and the query from m_lastQuery, both of the same run, so changed
// controls do not alter the print.
reports::ReportWindow *frmViewerDarkhast::PrintReport()
{
    if (!m_lastQuery)
        return nullptr;
    return requests::ShowRequestList(QString::fromLatin1(designOf(m_mode).designer), m_lastQuery->sql(),
                                     m_lastQuery->params(), this);
}

// Repeats the button's conditions because it can also be called directly, without a click. The key
// must be set before cmdOk_Click, which builds the orders query from it.
QWidget *frmViewerDarkhast::cmdSefaresh_Click()
{
    if (m_mode != 0 || !cmdSefaresh->isEnabled())
        return nullptr;
    const rowkit::Record row = Viewer->Viewer()->CurrentRecord();
    frmViewerDarkhastSef *orders = frmViewerDarkhastSef::Instance();
    orders->pDarkhastHaSN = Key::fromVariantOrZero(row.value(u"DarkhastHaSN"));
    const struct {
        QLineEdit *box;
        const char16_t *column;
    } boxes[] = {
        {orders->txtAnbar, u"AnbarDsc"},        {orders->txtDarkhastDate, u"DarkhastDate"},
        {orders->txtDarkhastNo, u"DarkhastNO"}, {orders->txtDep, u"Depname"},
        {orders->txtGKala, u"GorooheKalaDsc"},  {orders->txtKalaCode, u"KalaCode"},
        {orders->txtKalaDsc, u"KalaDsc"},       {orders->txtMeghdar, u"DarkhastTedad"},
        {orders->txtNiazdate, u"NiazDate"},     {orders->txtNiazTDate, u"NiazTDate"},
        {orders->txtNoeDarkhast, u"Sharh"},     {orders->txtVahed, u"Vahed"},
        {orders->txtCountSef, u"CountSef"},     {orders->txtSumSef, u"SumSef"},
        {orders->txtSumFactor, u"SumFactor"},   {orders->txtSumResid, u"SumAnbar"},
    };
    rowkit::Grid *g = Viewer->Grid();
    for (const auto &b : boxes) {
        // The text is taken from the grid, so the boxes show the values as the user sees them. A
        // column that is not there empties its box; the window is reused, and the former row's
        // text would otherwise remain.
        const int c = g->ColIndex(QString::fromUtf16(b.column));
        b.box->setText(c >= 0 ? g->TextMatrix(g->Row(), c) : QString());
    }
    orders->setFocus();
    orders->cmdOk_Click();
    return orders;
}

void frmViewerDarkhast::closeEvent(QCloseEvent *event)
{
    // Done before the base class handles the event, so the boxes are unbound whatever it decides
    // about closing.
    reportparts::unbind({dbcFGKala, dbcTGKala, dbcFKala, dbcTKala});
    QueryScreen::closeEvent(event);
}
