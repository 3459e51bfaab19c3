/*
 * Lists the invoices that make up one price history row. The caller takes the screen from
 * Instance, sets the public keys, dates and display boxes, and then calls ShowData, which builds
 * the query from the keys and dates and refreshes the viewer. The display boxes are for the reader
 * only and play no part in the query. cmdFactor_Click opens the current invoice in frmVFactorForm,
 * and cmdExcel_Click exports the grid.
 */
#include "invoices/reports/frmV_GheymateKala_Detail.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "invoices/PriceHistoryReport.h"
#include "invoices/reports/frmVFactorForm.h"
#include "platform/rowkit/Grid.h"
#include "shell/GridToExcel.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmV_GheymateKala_Detail::frmV_GheymateKala_Detail(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmV_GheymateKala_Detail"));
    setWindowTitle(QStringLiteral("گزارش قيمت كالا- ليست قيمتهاي فروشنده"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    txtKalaDsc = screenparts::displayBox(this, QStringLiteral("txtKalaDsc"));
    txtPeymankar = screenparts::displayBox(this, QStringLiteral("txtPeymankar"));
    txtFDate = screenparts::displayBox(this, QStringLiteral("txtFDate"));
    txtTDate = screenparts::displayBox(this, QStringLiteral("txtTDate"));
    const struct {
        const char16_t *label;
        QLineEdit *box;
    } rows[] = {
        {u"شرح كالا", txtKalaDsc}, {u"فروشنده", txtPeymankar}, {u"از تاريخ:", txtFDate}, {u"تا تاريخ", txtTDate}};
    int r = 0;
    for (const auto &row : rows) {
        // Two label and box pairs go on each line: item 0 takes row 0, columns 0 and 1; item 1 row
        // 0, columns 2 and 3; item 2 starts row 1. The right-to-left direction set above mirrors
        // this on screen.
        boxes->addWidget(new QLabel(QString::fromUtf16(row.label), this), r / 2, (r % 2) * 2);
        boxes->addWidget(row.box, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    layout->addLayout(boxes);
    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("picMrpGrid"));
    layout->addWidget(grid, 1);
    cmdFactor = screenparts::button(this, QStringLiteral("cmdFactor"), QStringLiteral("فاكتور و رسيد"));
    cmdExcel = screenparts::button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));
    cmdExit = screenparts::button(this, QStringLiteral("cmdExit"), QStringLiteral("بازگشت"));
    layout->addLayout(screenparts::buttonRow({cmdFactor, cmdExcel}, cmdExit));
    connect(cmdFactor, &QPushButton::clicked, this, [this] { cmdFactor_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Without a connection Viewer stays null, so ShowData and both command methods test it before
    // use. Anything that must exist regardless of the connection belongs above this return.
    if (!gMainConnection)
        return;
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(grid, nullptr);
    // The formatting sits in a handler so that it is applied whenever the viewer asks for grid
    // properties, not once at construction.
    connect(Viewer, &CXViewer::GetGridProperties, this, [this] {
        rowkit::Grid *g = Viewer->Grid();
        g->SetFormatString(
            QStringLiteral("|نوع فاكتور||شماره فاكتور|تاريخ|پيمانكار|شماره قرارداد|تعداد|بهاي كل|نوع عمليات|قيمت"));
        const struct {
            const char *column;
            int width;
        } widths[] = {{"GheymatKol", 1134},  {"Tedad", 1134},      {"FactorNO", 1134},
                      {"GharardadNO", 1134}, {"NoeFactor", 1134},  {"Date", 964},
                      {"Gheymat", 907},      {"NoeAmaliat", 1701}, {"Peymankar", 2268}};
        // Columns are matched by name and a missing one is skipped, so the order in this table has
        // no effect.
        for (const auto &w : widths)
            if (const int c = g->ColIndex(QString::fromLatin1(w.column)); c >= 0)
                g->SetColWidth(c, w.width);
        // Hiding affects the display only: cmdFactor_Click still reads FactorSN from the record,
        // and the supplier's name already stands in txtPeymankar.
        for (const char *hidden : {"FactorSN", "Peymankar"})
            if (const int c = g->ColIndex(QString::fromLatin1(hidden)); c >= 0)
                g->SetColHidden(c, true);
        g->SetWordWrap(true);
        g->SetRowHeight(0, 851);
    });
}

frmV_GheymateKala_Detail *frmV_GheymateKala_Detail::Instance()
{
    // The QPointer turns null when the screen deletes itself on close, so the next call makes a
    // new one instead of returning a dangling pointer. A new instance has empty keys and dates
    // until the caller sets them.
    static QPointer<frmV_GheymateKala_Detail> instance;
    if (!instance) {
        instance = new frmV_GheymateKala_Detail;
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return instance;
}

void frmV_GheymateKala_Detail::ShowData()
{
    if (!Viewer)
        return;
    invoices::reports::PriceHistoryRow row;
    row.fromDate = pFromDate;
    row.toDate = pToDate;
    row.goods = Key::fromVariantOrZero(pKalaSN);
    row.supplier = Key::fromVariantOrZero(pPeymankarSN);
    row.operation = Key::fromVariant(pNoeAmaliatSN);
    // The statement and its parameters come from one object and are passed together, which keeps
    // the placeholders and values in step. The new select takes effect with the Refresh that
    // follows.
    const db::ReportQuery q = invoices::reports::priceHistoryDetailQuery(row);
    Viewer->SetSelect(q.sql(), q.params());
    Viewer->Refresh();
}

frmVFactorForm *frmV_GheymateKala_Detail::cmdFactor_Click()
{
    if (!Viewer || !Viewer->HasRows())
        return nullptr;
    frmVFactorForm *form = frmVFactorForm::Instance();
    // The key has to be set before SearchFactor, which takes no argument. The form is positioned
    // first and shown afterwards.
    form->pSearchFactorSN = Viewer->CurrentRecord().value(u"FactorSN");
    form->SearchFactor();
    screenparts::showSingle(form);
    form->setFocus();
    return form;
}

bool frmV_GheymateKala_Detail::cmdExcel_Click()
{
    // Returns false without a viewer; otherwise the result is that of the export.
    return Viewer && GridToExcel::Save(Viewer->Grid(), this);
}

KEL_REGISTER_SCREEN(frmV_GheymateKala_Detail);
