/*
 * Prints a grid on A4 landscape and, when a caller has given request details, adds captioned boxes
 * under the page header's own lines. SetHeaderBox just stores the texts; beforeRun creates the
 * controls and fills them, so a text must be set before the run that should show it.
 */
#include "reports/rptPrintGrid.h"

#include "reports/reportsetting.h"

namespace reports {

namespace {

reporting::PageSetup a4Landscape()
{
    reporting::PageSetup page;
    page.paperSize = reporting::PageSetup::A4;
    page.orientation = reporting::Orientation::Landscape;
    page.setMargins(720);
    return page;
}

struct HeaderBox {
    const char *name;
    const char16_t *caption;
};
// Two lines of three, from the right.
const HeaderBox kBoxes[] = {
    {"txtDarkhastNo", u"شماره درخواست"},           {"txtDarkhastSharh", u"شرح"},   {"txtDate", u"تاريخ"},
    {"txtDarkhastKonnade", u"واحد درخواست کننده"}, {"txtFAnbar", u"انبار متقاضي"}, {"txtTAnbar", u"انبار تحويل دهنده"},
};
constexpr double kBoxLine = 380, kCaptionWidth = 1900;

} // namespace

rptPrintGrid::rptPrintGrid(QWidget *parent) : GridPrintWindow(GridTemplate::PrintGrid, a4Landscape(), parent)
{
    reportsetting::SetupReport(*this, 0);
}

bool rptPrintGrid::SetHeaderBox(const QString &name, const QString &text)
{
    for (const HeaderBox &b : kBoxes)
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
            // Kept under the table's spelling, so "TXTDATE" and "txtDate" share one entry and the
            // key equals the control name that beforeRun fills.
            m_boxes.insert(QString::fromLatin1(b.name), text);
            return true;
        }
    return false;
}

void rptPrintGrid::beforeRun()
{
    GridPrintWindow::beforeRun();
    if (m_boxes.isEmpty())
        return;
    reporting::Section &header = layout().pageHeader;
    // The six boxes are added together, so finding the first means an earlier run built them;
    // adding them again would duplicate the controls and make the header grow once more.
    if (!header.control(QString::fromLatin1(kBoxes[0].name))) {
        const double top = header.height;
        const double cell = layout().printWidth() / 3;
        for (int i = 0; i < int(std::size(kBoxes)); ++i) {
            // Integer division gives the line: i = 4 stands in the middle cell of the second line,
            // at top + 380.
            const double x = (i % 3) * cell, y = top + (i / 3) * kBoxLine;
            reporting::Control caption;
            caption.name = QStringLiteral("lbl") + QString::fromLatin1(kBoxes[i].name).mid(3);
            caption.rect = QRectF(x, y, kCaptionWidth, kBoxLine - 30);
            caption.text = QString::fromUtf16(kBoxes[i].caption) + u':';
            caption.style.bold = true;
            reporting::Control box;
            box.name = QString::fromLatin1(kBoxes[i].name);
            box.rect = QRectF(x + kCaptionWidth, y, cell - kCaptionWidth - 100, kBoxLine - 30);
            header.controls << caption << box;
        }
        header.height = top + 2 * kBoxLine + 100;
    }
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        layout().setText(it.key(), it.value());
}

} // namespace reports
