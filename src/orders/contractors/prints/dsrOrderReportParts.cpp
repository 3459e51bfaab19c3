/*
 * Lays out the top band that order reports open with: labels are placed from the printable width
 * while the layout is built, and the date and time texts are filled in when the band is formatted.
 */
#include "orders/contractors/prints/dsrOrderReportParts.h"

#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Band.h"
#include "reports/ReportRegistry.h"
#include "suppliers/prints/rptSupplierParts.h"

#include <QDateTime>

namespace contractors::orderprint {

// The returned section can still take items, so a caller adds its own to the same band; the title
// ends at 850, which leaves the space from there to height free.
reporting::SectionBuilder pageHeader(reporting::LayoutBuilder &b, const reports::ReportContext &context,
                                     const QString &title, double height)
{
    const double width = b.printWidth();
    auto page = b.pageHeader(height);
    // Half the leftover width goes on each side: a print width of 11000 puts this 7000 wide label
    // at 2000.
    page.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, 0, 7000, 400},
               suppliers::print::companyName(context.database).value_or(QString()))
        .center()
        .bold()
        .size(12);
    page.label(QStringLiteral("lblTitle"), {(width - 9000) / 2, 450, 9000, 400}, title).center().bold().size(12);
    page.label(QStringLiteral("lblPage"), {0, 0, 900, 300}, QStringLiteral(":صفحه ")).bold();
    page.pageNumber(QStringLiteral("txtPageNo"), {900, 0, 700, 300});
    page.label(QStringLiteral("lblUser"), {0, 330, 1300, 300}, QStringLiteral("گزارش گيرنده")).bold();
    page.label(QStringLiteral("txtUser"), {1300, 330, 2500, 300}, context.userName);
    page.label(QStringLiteral("lblToday"), {width - 2900, 0, 1200, 300}, QStringLiteral("تاريخ تهيه ")).bold();
    page.label(QStringLiteral("txtToday"), {width - 1700, 0, 1700, 300}, QString()).leftToRight();
    page.label(QStringLiteral("lblTime"), {width - 2900, 330, 1200, 300}, QStringLiteral("ساعت تهيه ")).bold();
    page.label(QStringLiteral("txtTime"), {width - 1700, 330, 1700, 300}, QString()).leftToRight();
    page.onFormat([](reporting::Band &band) {
        // One clock reading serves both texts, so they cannot fall on different sides of midnight.
        const QDateTime now = os::Clock::now();
        band.item(u"txtToday").text = mdlTemplate::ShamsiDate(now.date(), 2);
        band.item(u"txtTime").text = now.toString(QStringLiteral("HH:mm"));
    });
    return page;
}

} // namespace contractors::orderprint
