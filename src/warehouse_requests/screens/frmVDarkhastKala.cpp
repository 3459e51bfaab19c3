/*
 * Runs two request reports from one screen class, with their differences held in an
 * IssuedRowsReport. The constructor builds the filter controls from that record, and Filter turns
 * their state into an IssuedRowsFilter. composeQuery then picks the layout, by date or summed, and
 * builds the query from the filter. The layout of that run is kept in m_mode, which later decides
 * the chooser name and whether a row can open its issue notes.
 */
#include "warehouse_requests/screens/frmVDarkhastKala.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Viewer.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"
#include "warehouse_requests/RequestReports.h"
#include "warehouse_requests/screens/frmVDarkhastKalaHavaleh.h"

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

KEL_REGISTER_SCREEN(frmVDarkhastKala);
KEL_REGISTER_SCREEN(frmVDarkhastTFA);

namespace {

// Splits at each bar and keeps empty parts, so four bars in a row give three empty captions.
// Captions belong to columns by position, so dropping a bar would shift every caption after it.
QStringList captions(const char16_t *text)
{
    return QString::fromUtf16(text).split(u'|');
}

// The values are given in the order of the fields of IssuedRowsReport, without names, so a field
// added or moved there must be matched here and in production().
IssuedRowsReport administrative()
{
    return {QStringLiteral("frmVDarkhastKala"),
            QStringLiteral("گزارش درخواستهاي از انبار"),
            QStringLiteral("Html\\Re Darkhast Edari.htm"),
            warehouse_requests::IssuedRows::Administrative,
            2,
            QStringLiteral("واحد متقاضي"),
            true,
            QStringLiteral("frmVDarkhastKalaHavaleh"),
            captions(u" |نوع درخواست| تاريخ درخواست | شماره درخواست |واحد| كد گروه | گروه|كد كالا|كالا | واحد |"
                     u" تعداد درخواستي|توضيحات درخواست|توضيحات رديف درخواست||||||||||مجموع حواله|تعداد حواله"),
            captions(u" | كد گروه | گروه|كد كالا|كالا | واحد |مجموع تعداد درخواستي|تعداد درخواست||||تعداد حواله|"
                     u"مجموع تعداد حواله")};
}

// Differs from the administrative report in more than its texts: request type 4 instead of 2, no
// request-number boxes, and another instance name for the issue notes.
IssuedRowsReport production()
{
    return {QStringLiteral("frmVDarkhastTFA"),
            QStringLiteral("گزارش درخواستهاي توليد از انبار"),
            QStringLiteral("Html\\Re Darkhast Tolid Anbar.htm"),
            warehouse_requests::IssuedRows::Production,
            4,
            QStringLiteral("واحد درخواست كننده"),
            false,
            QStringLiteral("frmVDarkhastTFAHavaleh"),
            captions(u" |نوع درخواست| تاريخ درخواست | شماره درخواست |واحد| كد گروه | گروه|كد كالا|كالا | واحد |"
                     u" تعداد درخواستي|توضيحات درخواست|توضيحات رديف درخواست|||||||||مجموع حواله|تعداد حواله"),
            captions(u" | كد گروه | گروه|كد كالا|كالا | واحد |مجموع تعداد درخواستي|تعداد درخواست||||مجموع تعداد حواله|"
                     u"مجموع حواله")};
}

// Equal neighbouring cells of these merge in the list by date.
QStringList mergedByDate()
{
    return {QStringLiteral("Sharh"), QStringLiteral("DarkhastDate"), QStringLiteral("DarkhastNO"),
            QStringLiteral("Depname")};
}

// The starting captions and merged columns are those of the list by date, which agrees with m_mode
// starting at 0.
QueryScreenDesign designOf(const IssuedRowsReport &r)
{
    QueryScreenDesign d;
    d.formName = r.formName;
    d.caption = r.caption;
    d.helpPage = r.helpPage;
    d.dateCaption = QStringLiteral("تاريخ درخواست");
    d.columnCaptions = r.captionsByDate;
    d.mergedColumns = mergedByDate();
    d.closesOnEscape = true;
    return d;
}

} // namespace

frmVDarkhastKala::frmVDarkhastKala(QWidget *parent) : frmVDarkhastKala(administrative(), parent) {}

frmVDarkhastTFA::frmVDarkhastTFA(QWidget *parent) : frmVDarkhastKala(production(), parent) {}

// The base class is initialised first, so designOf reads the report before it is moved into
// m_report. From there on the body must use m_report, not the parameter.
frmVDarkhastKala::frmVDarkhastKala(IssuedRowsReport report, QWidget *parent)
    : QueryScreen(designOf(report), parent), m_report(std::move(report))
{
    using namespace reportparts;
    // Offers just the kinds that have at least one request of the report's type, so a kind without
    // such requests does not appear.
    lstAnbar = kindsList(this,
                         QStringLiteral("SELECT k.TKhadamatSN, k.Sharh FROM tTKhadamat k WHERE EXISTS"
                                        " (SELECT 1 FROM tDarkhast d WHERE d.TKhadamatID = k.TKhadamatSN"
                                        " AND d.DarkhastType = ?) ORDER BY k.Sharh"),
                         {m_report.requestType});
    auto *kinds = new QVBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("انتخاب نوع درخواست"), this));
    kinds->addWidget(lstAnbar);
    filterPanel()->addLayout(kinds);

    // Without number boxes both pointers stay null, which is why Filter tests m_report.numbers
    // before it uses them.
    if (m_report.numbers) {
        numberBoxes(this, &txtFShomareh, &txtTShomareh);
        filterPanel()->addWidget(rangeFrame(this, QStringLiteral("شماره درخواست"), txtFShomareh, txtTShomareh));
    }

    // The departments are listed in the order of DepID, the column both boxes use as their key,
    // while the user sees DepName. A range therefore follows the list order and not the alphabet.
    const QString deps = QStringLiteral("SELECT DepID, DepCode, DepName FROM tDeparteman ORDER BY DepID");
    dbcFDep = rangeBox(this, QStringLiteral("dbcFDep"), deps, QStringLiteral("DepID"), QStringLiteral("DepName"));
    dbcTDep = rangeBox(this, QStringLiteral("dbcTDep"), deps, QStringLiteral("DepID"), QStringLiteral("DepName"));
    groupAndGoodsBoxes(this, &dbcFGKala, &dbcTGKala, &dbcFKala, &dbcTKala);
    filterPanel()->addWidget(rangeFrame(this, m_report.depCaption, dbcFDep, dbcTDep));
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("گروه كالا"), dbcFGKala, dbcTGKala));
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("كالا"), dbcFKala, dbcTKala));
    queryfilters::pairRange(dbcFDep, dbcTDep);

    const RowOptions options = rowOptions(this, filterPanel(), QStringLiteral("درخواستها"),
                                          QStringLiteral("درخواستهاي باز"), QStringLiteral("کليه درخواستها"));
    optOpenDarkhast = options.open;
    optAllDarkhast = options.all;
    optTafkik = options.byDate;
    optSarjam = options.summed;

    cmdSefaresh = new QPushButton(QStringLiteral("مشاهده حواله ها"));
    cmdSefaresh->setObjectName(QStringLiteral("cmdSefaresh"));
    // Disabled until currentRowChanged finds a row that has issue notes.
    cmdSefaresh->setEnabled(false);
    addCommand(cmdSefaresh);
    connect(cmdSefaresh, &QPushButton::clicked, this, &frmVDarkhastKala::cmdSefaresh_Click);
}

// Each layout has its own name, because the columns of the two lists differ: frmVDarkhastKala\0 by
// date and frmVDarkhastKala\1 summed.
QString frmVDarkhastKala::chooserName() const
{
    return m_report.formName + QStringLiteral("\\") + QString::number(m_mode);
}

std::optional<warehouse_requests::IssuedRowsFilter> frmVDarkhastKala::Filter() const
{
    warehouse_requests::IssuedRowsFilter f;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.kinds = queryfilters::selectedKeys(lstAnbar);
    // An unusable request number gives up the whole filter, so the report does not run as if the
    // box were empty.
    if (m_report.numbers && !reportparts::requestNumbers(txtFShomareh, txtTShomareh, &f.fromNo, &f.toNo))
        return std::nullopt;
    f.fromDep = queryfilters::listedValue(dbcFDep);
    f.toDep = queryfilters::listedValue(dbcTDep);
    reportparts::readGoodsRanges(dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, &f.fromGroup, &f.toGroup, &f.fromGoods,
                                 &f.toGoods);
    f.openOnly = optOpenDarkhast->isChecked();
    f.summed = optSarjam->isChecked();
    return f;
}

std::optional<db::ReportQuery> frmVDarkhastKala::composeQuery()
{
    const std::optional<warehouse_requests::IssuedRowsFilter> f = Filter();
    if (!f || !gMainConnection)
        return std::nullopt;
    // Set after the checks above, so a refused run leaves the mode and captions of the previous
    // list in place. The radio buttons may change later without a run; m_mode still describes the
    // rows on screen.
    m_mode = f->summed ? 1 : 0;
    setColumnCaptions(f->summed ? m_report.captionsSummed : m_report.captionsByDate);
    // The summed layout has no request columns to merge, so the list is cleared; otherwise the
    // names from a run by date would remain.
    setMergedColumns(f->summed ? QStringList() : mergedByDate());
    return warehouse_requests::issuedRowsQuery(gMainConnection->db(), m_report.which, *f);
}

void frmVDarkhastKala::currentRowChanged()
{
    // Only the list by date names request rows.
    const rowkit::CViewer *viewer = Viewer ? Viewer->Viewer() : nullptr;
    // A CountHavaleh that is null or not a number converts to 0 and leaves the button disabled; a
    // count of 2 enables it.
    cmdSefaresh->setEnabled(viewer && m_mode == 0 && Viewer->HasRows()
                            && viewer->CurrentRecord().value(u"CountHavaleh").toLongLong() > 0);
}

void frmVDarkhastKala::cmdSefaresh_Click()
{
    // Tests the mode again, since this method is public and can be called without a click.
    if (m_mode == 0 && cmdSefaresh->isEnabled())
        frmVDarkhastKalaHavaleh::OpenForRow(m_report.notesForm, Viewer);
}

void frmVDarkhastKala::closeEvent(QCloseEvent *event)
{
    reportparts::unbind({dbcFDep, dbcTDep, dbcFGKala, dbcTGKala, dbcFKala, dbcTKala});
    QueryScreen::closeEvent(event);
}
