/*
 * Shows today's price list alerts in a read-out grid, with the goods grouped under their supplier
 * and list. The constructor builds the widgets and ends by loading the data, so the window is
 * already filled when its creator gets it. Loading first resets the grid to its heading, then
 * turns the query's flat rows into a sequence of group and goods lines, and finally writes and
 * styles them. The Excel button hands over the grid as it then stands, without a new query. A
 * static registration gives the alert host a way to create the window and to ask it for its row
 * count.
 */
#include "suppliers/screens/frmAlertGharardad.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Values.h"
#include "reports/Frm_ExportToExcel.h"
#include "shell/AlertHost.h"
#include "suppliers/PriceListAlert.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using rowkit::Prompts::MsgBoxRight;
using rowkit::Prompts::MsgBoxRtlReading;

// The view's columns in the grid's order; the first and the last carry no caption.
const char *const kColumns[] = {"GharardadSn",   "PeymankarNo",  "Peymankar", "GharardadNo",
                                "GharardadDate", "NoeGharardad", "Kala",      "BarCode",
                                "FinalPrice",    "SalePrice",    "azDate"};
// Matched to kColumns by position and read up to kCols, which is counted from kColumns: a column
// added or moved there needs the same change here.
const char16_t *const kCaptions[] = {u"",
                                     u"كد تامين كننده",
                                     u"تامين كننده",
                                     u"شماره مصوبه",
                                     u"تاريخ مصوبه",
                                     u"نوع قرارداد",
                                     u"نام كالا",
                                     u"باركد كالا",
                                     u"قيمت خالص خريد",
                                     u"قيمت مصرف كننده",
                                     u""};
constexpr int kCols = int(std::size(kColumns));
// Positions in kColumns, for Peymankar and GharardadNo; they must follow when the columns are
// reordered.
constexpr int kSupplierCol = 2, kListCol = 3;

const QColor kSupplierBack(254, 253, 224), kSupplierFore(0, 0, 255);
const QColor kListBack(255, 255, 0), kListFore(255, 0, 0);

} // namespace

frmAlertGharardad::frmAlertGharardad(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAlertGharardad"));
    setWindowTitle(QStringLiteral("هشدار قراردادهاي جديد"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing destroys the widget, also through cmdExit, so a plain pointer to it is dead
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    VS1 = new rowkit::Grid(this);
    VS1->setObjectName(QStringLiteral("VS1"));
    cmdExit = new QPushButton(QStringLiteral("بازگشت"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    CmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdExcel);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(VS1, 1);
    layout->addLayout(buttons);

    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdExcel, &QPushButton::clicked, this, &frmAlertGharardad::exportToExcel);
    resize(900, 500);
    Reload();
}

// Returns the number of goods rows, leaving out heading and group rows; without a connection or
// after a database error it is 0 and only the heading remains.
int frmAlertGharardad::Reload()
{
    m_rows = 0;
    VS1->SetFixedRows(1);
    VS1->SetFixedCols(0);
    VS1->SetCols(kCols);
    VS1->SetRows(1);
    for (int c = 0; c < kCols; ++c) {
        VS1->SetColKey(c, QString::fromLatin1(kColumns[c]));
        VS1->SetTextMatrix(0, c, QString::fromUtf16(kCaptions[c]));
    }
    VS1->SetCell(rowkit::cpFontBold, 0, 0, 0, kCols - 1, true);
    if (!gMainConnection)
        return 0;
    db::RecordSet rows;
    try {
        rows = suppliers::pricelists::alertRows(gMainConnection->db(), os::Clock::today());
    } catch (const db::DbError &e) {
        mdlTemplate::MsgBox(QStringLiteral("0 ") + e.message(),
                            rowkit::Prompts::Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
        return 0;
    }
    // A group row per supplier, then per list, above their goods rows: the
    // rows are laid out first, as sizing the grid clears its cell styles.
    struct Line {
        int source; // the query's row; -1 for a group row
        int groupCol;
        QString text;
    };
    QList<Line> lines;
    QString supplier, list;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The separator keeps number and name apart: 12 with "3A" and 123 with "A" would otherwise
        // both give "123A".
        const QString s = rowkit::valueText(rows.value(r, u"PeymankarNo")) + u'\x1f' + rows.text(r, u"Peymankar");
        const QString l = rowkit::valueText(rows.value(r, u"GharardadSn"));
        // Only neighbouring rows are compared, so the grouping relies on the query's order: a
        // supplier that returns further down gets a second group row.
        if (r == 0 || s != supplier)
            lines.append({-1, kSupplierCol, rows.text(r, u"Peymankar")});
        // A new supplier opens a new list group even if the list key is unchanged. One supplier
        // with goods on lists 1, 1, 2 gives six lines: supplier, list, goods, goods, list, goods;
        // the grid then has 7 rows and m_rows ends at 3.
        if (r == 0 || s != supplier || l != list)
            lines.append({-1, kListCol, rowkit::valueText(rows.value(r, u"GharardadNo"))});
        lines.append({r, 0, QString()});
        supplier = s;
        list = l;
    }
    VS1->SetRows(1 + int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const Line &line = lines.at(i);
        // Grid row 0 is the heading, so line i lands on row i + 1.
        const int g = i + 1;
        if (line.source < 0) {
            const bool bySupplier = line.groupCol == kSupplierCol;
            VS1->SetTextMatrix(g, line.groupCol, line.text);
            VS1->SetCell(rowkit::cpBackColor, g, 0, g, kCols - 1, bySupplier ? kSupplierBack : kListBack);
            VS1->SetCell(rowkit::cpForeColor, g, 0, g, kCols - 1, bySupplier ? kSupplierFore : kListFore);
            VS1->SetCell(rowkit::cpFontBold, g, 0, g, kCols - 1, true);
            continue;
        }
        for (int c = 0; c < kCols; ++c)
            VS1->SetTextMatrix(g, c, rowkit::valueText(rows.value(line.source, QString::fromLatin1(kColumns[c]))));
        ++m_rows;
    }
    // Hidden columns keep their values, so the list's key stays readable from each goods row.
    VS1->SetColHidden(0, true);
    VS1->SetColHidden(kCols - 1, true);
    VS1->SetBackColorFrozen(QColor(255, 224, 192));
    VS1->AutoSize(0);
    return m_rows;
}

void frmAlertGharardad::exportToExcel()
{
    reports::Frm_ExportToExcel dialog(this);
    // Rows() includes the heading and group rows, and Cols() the two hidden columns.
    dialog.inti(this, *VS1, VS1->Rows(), VS1->Cols(), 1, QString());
    dialog.exec();
}

namespace {

// The cast in the second function is valid only for a widget made by the first one.
const bool registered =
    AlertHost::add({QStringLiteral("frmAlertGharardad"), [] { return static_cast<QWidget *>(new frmAlertGharardad); },
                    [](QWidget *w) { return static_cast<frmAlertGharardad *>(w)->DataRows(); }});

} // namespace
