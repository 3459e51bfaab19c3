/*
 * Shows goods prices for one unit and opens the invoices behind a row. composeQuery fills a
 * PriceHistoryFilter from the combos and dates, and formatGridMore adjusts the resulting grid. The
 * hidden key columns carry the row's identity: cmdShowFactors_Click copies them with the period
 * into the single detail screen and then has it load. Printing goes from CmdPrint_Click to
 * PrintGrid, which hands the current grid to a print window.
 */
#include "invoices/reports/frmV_GheymateKala.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/PriceHistoryReport.h"
#include "invoices/reports/frmReportFilters.h"
#include "invoices/reports/frmV_GheymateKala_Detail.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "reports/rptMSFlexTemplate.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmV_GheymateKala");
    d.caption = QStringLiteral("گزارش قيمت كالا");
    d.helpPage = QStringLiteral("Html\\Re Price Kala.htm");
    d.dateCaption = QStringLiteral("تاريخ تاييد درخواست چك");
    // The split gives 14 entries: an empty one for column 0, ten captions, and three empty ones at
    // the end, as many as there are hidden key columns.
    d.columnCaptions =
        QStringLiteral("|نوع عمليات|كد كالا|شرح كالا|واحد|نام پيمانكار|حداقل قيمت|حداكثر قيمت|اختلاف قيمت"
                       "| آخرين قيمت|تعداد فاكتور|||")
            .split(u'|');
    d.hiddenColumns = {QStringLiteral("KalaSN"), QStringLiteral("PeymankarSN"), QStringLiteral("NoeAmaliatSN")};
    d.prints = true;
    return d;
}

QGroupBox *framed(QWidget *parent, const QString &caption, QWidget *w)
{
    auto *box = new QGroupBox(caption, parent);
    (new QVBoxLayout(box))->addWidget(w);
    return box;
}

} // namespace

frmV_GheymateKala::frmV_GheymateKala(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    invoices::reports::goodsBoxes(this, &dbcFKala, &dbcTKala);
    dbcPeymankar = invoices::reports::supplierBox(this, QStringLiteral("dbcPeymankar"), QStringLiteral("PeymankarSN"),
                                                  QStringLiteral("Sharh"));
    dbcAmaliat = reportparts::rangeBox(
        this, QStringLiteral("dbcAmaliat"),
        QStringLiteral("SELECT NoeAmaliatSN, Sharh, NoeAmaliatCode FROM tNoeAmaliat ORDER BY Sharh"),
        QStringLiteral("NoeAmaliatSN"), QStringLiteral("Sharh"));
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("كالا"), dbcFKala, dbcTKala));
    filterPanel()->addWidget(framed(this, QStringLiteral(" فروشنده"), dbcPeymankar));
    filterPanel()->addWidget(framed(this, QStringLiteral("عمليات"), dbcAmaliat));

    cmdShowFactors = screenparts::button(this, QStringLiteral("cmdShowFactors"), QStringLiteral("نمايش ليست فاكتورها"));
    cmdShowFactors->setEnabled(false);
    addCommand(cmdShowFactors);
    connect(cmdShowFactors, &QPushButton::clicked, this, [this] { cmdShowFactors_Click(); });
}

frmV_GheymateKala::~frmV_GheymateKala()
{
    // The four combos are unbound here while they still exist, since child widgets are deleted
    // later by the base destructor.
    reportparts::unbind({dbcFKala, dbcTKala, dbcPeymankar, dbcAmaliat});
}

std::optional<db::ReportQuery> frmV_GheymateKala::composeQuery()
{
    invoices::reports::PriceHistoryFilter f;
    // The report is limited to the unit in gKelvandarSN. The row handed to the detail screen
    // carries no unit, so that list is not limited in the same way.
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    // With nothing chosen the invalid variant becomes an empty string, whereas the supplier and
    // operation below are left unset in the filter.
    f.fromGoodsCode = queryfilters::listedValue(dbcFKala).toString();
    f.toGoodsCode = queryfilters::listedValue(dbcTKala).toString();
    if (const QVariant v = queryfilters::listedValue(dbcPeymankar); v.isValid())
        f.supplier = Key::fromVariant(v);
    if (const QVariant v = queryfilters::listedValue(dbcAmaliat); v.isValid())
        f.operation = Key::fromVariant(v);
    return invoices::reports::priceHistoryQuery(f);
}

void frmV_GheymateKala::formatGridMore(rowkit::Grid *g)
{
    // The index is the column number, so the entries follow the caption order: column 1, the
    // operation type, gets 1701 and column 3, the goods description, 2552. The 0 for column 0 is a
    // placeholder, as the loop starts at 1. The loop also stops at the grid's own column count, so
    // a grid of 6 columns gets widths for 1 to 5 only.
    const int widths[] = {0, 1701, 794, 2552, 964, 1985, 907, 907, 907, 907, 567};
    for (int c = 1; c < int(std::size(widths)) && c < g->Cols(); ++c)
        g->SetColWidth(c, widths[c]);
    g->SetWordWrap(true);
    g->SetRowHeight(0, 851);
    // Looked up by name, so the blue last price survives a change of column order; a negative
    // index means the column is absent.
    if (const int c = g->ColIndex(QStringLiteral("LastGheymat")); c >= 0)
        g->SetColForeColor(c, QColor(0, 0, 255));
}

void frmV_GheymateKala::currentRowChanged()
{
    cmdShowFactors->setEnabled(Viewer && Viewer->Viewer() && Viewer->HasRows());
}

void frmV_GheymateKala::CmdPrint_Click()
{
    PrintGrid();
}

reports::rptMSFlexTemplate *frmV_GheymateKala::PrintGrid()
{
    rowkit::Grid *g = Viewer ? Viewer->Grid() : nullptr;
    // Relies on the short circuit: a null grid, which also covers a null Viewer, returns before
    // HasRows is called.
    if (!g || !Viewer->HasRows())
        return nullptr;
    auto *print = new reports::rptMSFlexTemplate;
    // The grid and the title are given to the print window before it is shown.
    print->SetGrid(*g);
    print->Tag = windowTitle();
    print->Show();
    return print;
}

frmV_GheymateKala_Detail *frmV_GheymateKala::cmdShowFactors_Click()
{
    if (!Viewer || !Viewer->HasRows())
        return nullptr;
    const rowkit::Record row = Viewer->CurrentRecord();
    // The same screen is reused while it is open, so each key, date and display text has to be
    // overwritten here; one left out would still belong to the previous row.
    frmV_GheymateKala_Detail *detail = frmV_GheymateKala_Detail::Instance();
    detail->pPeymankarSN = row.value(u"PeymankarSN");
    detail->pKalaSN = row.value(u"KalaSN");
    detail->pNoeAmaliatSN = row.value(u"NoeAmaliatSN");
    detail->txtKalaDsc->setText(row.text(u"KalaDsc"));
    detail->txtPeymankar->setText(row.text(u"Peymankar"));
    detail->txtFDate->setText(txtFDate->text());
    detail->txtTDate->setText(txtTDate->text());
    // The boxes above get the dates as displayed text, while these trimmed values are the ones
    // ShowData puts in the query.
    detail->pFromDate = FromDate().trimmed();
    detail->pToDate = ToDate().trimmed();
    screenparts::showSingle(detail);
    detail->setFocus();
    // Comes last because it reads the keys and dates assigned above.
    detail->ShowData();
    return detail;
}

KEL_REGISTER_SCREEN(frmV_GheymateKala);
