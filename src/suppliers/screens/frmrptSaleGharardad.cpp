/*
 * Shows sales, purchases and margin as an outline that opens from the grand total through
 * supplier, year and month down to single days. fill() loads the rows at once and hides those
 * below the total; opening and closing then just changes which rows are hidden, without another
 * query. Two lists, one for the level and one for the open state, run parallel to the data rows
 * and drive toggle() and showBelow(). Grid row g belongs to list index g - 1, because row 0 is the
 * heading.
 */
#include "suppliers/screens/frmrptSaleGharardad.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/Frm_ExportToExcel.h"
#include "shell/ScreenParts.h"
#include "suppliers/SalesOutline.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace suppliers::sales;

// Column 0 is the outline bar: "+" on a closed outline row, "-" on an open
// one (it neither prints nor exports).
enum Col { ColBar, ColSupplier, ColName, ColYear, ColMonth, ColDate, ColSales, ColPurchases, ColMargin, kCols };

// Both arrays are indexed by Col, so a new column needs an entry at the same place in each. The
// empty first entry stands for the bar, which fill() skips when it sets keys and captions.
const char *const kKeys[kCols] = {"",      "SupplierCode", "Peymankar", "Date1", "Date2",
                                  "Date3", "NetPrice",     "BuyPrice",  "Margin"};
const char16_t *const kCaptions[kCols] = {u"",      u"تامين كننده", u"نام تامين كننده", u"سال",           u"سال/ماه",
                                          u"تاريخ", u"مبلغ فروش",   u"مبلغ خريد",       u"درصد حاشيه سود"};

// The entries of kStyles are picked by a row's level, so their order must follow the levels. The
// first belongs to the grand total and has invalid colours; fill() does not apply them.
struct LevelStyle {
    QColor back, fore;
    bool bold;
};

// The supplier level bold blue, the year bold red on yellow, the month bold
// black; the grand total keeps the grid's colours.
const LevelStyle kStyles[] = {
    {QColor(), QColor(), true},
    {QColor(254, 253, 224), QColor(0, 0, 255), true},
    {QColor(255, 255, 0), QColor(255, 0, 0), true},
    {QColor(254, 253, 224), QColor(0, 0, 0), true},
};

// Eight characters are cut into year, month and day: "14020315" becomes "1402/03/15". Text of
// another length, such as an empty date, is returned unchanged.
QString slashDate(const QString &d)
{
    return d.size() == 8 ? d.left(4) + u'/' + d.mid(4, 2) + u'/' + d.mid(6, 2) : d;
}

} // namespace

frmrptSaleGharardad::frmrptSaleGharardad(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmrptSaleGharardad"));
    setWindowTitle(QStringLiteral("گزارش فروش براساس قراردادهاي تامين كنندگان"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    // There may be no active window, for instance when another application has the focus; the icon
    // is then left as it is.
    if (QApplication::activeWindow())
        setWindowIcon(QApplication::activeWindow()->windowIcon());

    grid = new rowkit::Grid(this);
    grid->setObjectName(QStringLiteral("grid"));
    CmdExcel = screenparts::button(this, QStringLiteral("CmdExcel"), QStringLiteral("Excel"));
    cmdClose = screenparts::button(this, QStringLiteral("cmdClose"), QStringLiteral("بازگشت"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(screenparts::buttonRow({CmdExcel}, cmdClose));

    connect(CmdExcel, &QPushButton::clicked, this, &frmrptSaleGharardad::CmdExcel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The column is ignored, so a double click anywhere in an outline row opens or closes it.
    connect(grid, &rowkit::Grid::DblClick, this, [this](int row, int) { toggle(row); });
}

// The rows are loaded before the window is shown, so it appears with its content.
void frmrptSaleGharardad::showReport()
{
    fill();
    screenparts::showSingle(this);
    // Inside an MDI area the widget sits in a QMdiSubWindow, and that frame is what has to be
    // maximised; elsewhere it is the widget itself.
    QWidget *frame = parentWidget() && parentWidget()->inherits("QMdiSubWindow") ? parentWidget() : this;
    frame->showMaximized();
}

// Sets up the grid and both state lists from a fresh query. Calling it again closes whatever the
// user had opened, since the open flags start over.
void frmrptSaleGharardad::fill()
{
    QList<OutlineRow> rows;
    if (gMainConnection) {
        // When the query fails the message is shown and the row list stays empty, so the code
        // below still builds a grid with just its heading.
        try {
            rows = salesOutline(gMainConnection->db());
        } catch (const db::DbError &e) {
            mdlTemplate::MsgBox(e.message(),
                                rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRight
                                    | rowkit::Prompts::MsgBoxRtlReading,
                                QStringLiteral("خطا"));
        }
    }
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetCols(kCols);
    grid->SetRows(1 + int(rows.size()));
    for (int c = ColSupplier; c < kCols; ++c) {
        grid->SetColKey(c, QString::fromLatin1(kKeys[c]));
        grid->SetTextMatrix(0, c, QString::fromUtf16(kCaptions[c]));
    }
    // The lists must be emptied together with the reload; old entries would shift the link between
    // grid rows and levels.
    m_levels.clear();
    m_open.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const OutlineRow &r = rows.at(i);
        // The first outline row, index 0, goes to grid row 1.
        const int g = i + 1;
        const QString supplier = r.level == GrandTotal ? QStringLiteral("جمع كل") : r.supplier;
        grid->SetTextMatrix(g, ColBar, r.level == Day ? QString() : QStringLiteral("+"));
        grid->SetTextMatrix(g, ColSupplier, supplier);
        grid->SetTextMatrix(g, ColName, r.name);
        grid->SetTextMatrix(g, ColYear, r.year);
        grid->SetTextMatrix(g, ColMonth, r.month);
        grid->SetTextMatrix(g, ColDate, slashDate(r.date));
        // Plain numbers, shown in their columns' pictures.
        grid->SetTextMatrix(g, ColSales, r.sales.toString());
        grid->SetTextMatrix(g, ColPurchases, r.purchases.toString());
        // A row without a margin gets an empty cell, which keeps it apart from a margin of 0.
        grid->SetTextMatrix(g, ColMargin, r.margin ? r.margin->toString() : QString());
        m_levels << int(r.level);
        m_open << false;
        // kStyles has no entry for days, so indexing it with Day would read past its end.
        if (r.level != Day && r.level != GrandTotal) {
            const LevelStyle &s = kStyles[r.level];
            grid->SetCell(rowkit::cpBackColor, g, ColSupplier, g, kCols - 1, s.back);
            grid->SetCell(rowkit::cpForeColor, g, ColSupplier, g, kCols - 1, s.fore);
        }
        if (r.level != Day)
            grid->SetCell(rowkit::cpFontBold, g, ColSupplier, g, kCols - 1, true);
        // Every outline row starts closed: only the grand total shows.
        grid->SetRowHidden(g, r.level != GrandTotal);
    }
    grid->SetCell(rowkit::cpFontBold, 0, ColSupplier, 0, kCols - 1, true);
    grid->SetColFormat(ColSales, QStringLiteral("#,#"));
    grid->SetColFormat(ColPurchases, QStringLiteral("#,#"));
    grid->SetColFormat(ColMargin, QStringLiteral("#,#.#"));
    grid->SetColHidden(ColName, true);
    grid->SetMergeCells(rowkit::mcRestrictColumns);
    grid->SetFrozenCols(6);
    grid->SetBackColorFrozen(QColor(255, 224, 192));
    grid->AutoSize(ColSupplier);
}

// The heading row and rows beyond the data give false instead of an index outside the list.
bool frmrptSaleGharardad::isOpen(int row) const
{
    return row >= 1 && row <= m_open.size() && m_open.at(row - 1);
}

// Works on the rows under the given one, which are those that follow it until a row of the same or
// a higher level. With levels total, supplier, year, month, day in rows 1 to 5, opening row 1
// shows row 2 alone, while closing it hides rows 2 to 5.
void frmrptSaleGharardad::showBelow(int row, bool shown)
{
    const int level = m_levels.at(row - 1);
    for (int g = row + 1; g <= m_levels.size() && m_levels.at(g - 1) > level; ++g) {
        const int childLevel = m_levels.at(g - 1);
        if (!shown) {
            grid->SetRowHidden(g, true);
            // The bar is rewritten before the flag is cleared, and just for rows that were open.
            // Day rows cannot be open, so their bar stays empty.
            if (m_open[g - 1])
                grid->SetTextMatrix(g, ColBar, QStringLiteral("+"));
            // Forgetting the open state below means that reopening a supplier shows its years
            // closed, not the months that were visible before.
            m_open[g - 1] = false;
        } else if (childLevel == level + 1 || (level == Month && childLevel == Day)) {
            // Just the next level down is revealed; Day is accepted under Month by name, so the
            // two need not be consecutive numbers.
            grid->SetRowHidden(g, false);
        }
    }
}

// Rows outside the data and day rows are ignored, as a day has nothing below it. The flag and the
// bar of the row itself are set here, since showBelow() starts with the row after it.
void frmrptSaleGharardad::toggle(int row)
{
    if (row < 1 || row > m_levels.size() || m_levels.at(row - 1) == Day)
        return;
    const bool open = !m_open.at(row - 1);
    m_open[row - 1] = open;
    grid->SetTextMatrix(row, ColBar, open ? QStringLiteral("-") : QStringLiteral("+"));
    showBelow(row, open);
}

void frmrptSaleGharardad::CmdExcel_Click()
{
    reports::Frm_ExportToExcel dialog(this);
    // The grid is passed by reference and exec() blocks until the dialog closes, so the dialog
    // works on this screen's own grid.
    dialog.inti(this, *grid, grid->Rows(), grid->Cols(), 1, QString());
    dialog.exec();
}
