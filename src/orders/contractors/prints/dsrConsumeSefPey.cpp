/*
 * Builds the consumption report of the contractors' orders, a table of order lines with five
 * totals under each goods item and each contractor. The totals can't be plain column sums, because
 * a stock figure repeats on each row of its material. So the layout's format handlers share one
 * Consumption object: group headers clear their part, detail rows add to both parts, and footers
 * write the result into their cells.
 */
#include "orders/contractors/prints/dsrOrderReports.h"

#include "db/Decimal.h"
#include "orders/contractors/prints/dsrOrderReportParts.h"
#include "platform/reporting/Band.h"
#include "suppliers/prints/rptSupplierParts.h"

#include <QMap>
#include <memory>
#include <set>

namespace contractors {

namespace {

// What the footers show: per goods and per contractor, the consumption
// summed over the rows, the stock of each material and of each group once.
struct Consumption {
    // Stocks sit in maps keyed by material code and by group description, so a repeated row
    // overwrites its own entry instead of adding to it. Two rows of one material with stock 100,
    // consuming 30 and 20, leave the stock at 100 and the consumption at 50.
    struct Part {
        Decimal consumed;
        QMap<QString, Decimal> materials, groups;
        Decimal stock() const { return total(materials); }
        Decimal groupStock() const { return total(groups); }
        static Decimal total(const QMap<QString, Decimal> &m)
        {
            Decimal sum;
            for (const Decimal &d : m)
                sum += d;
            return sum;
        }
    };
    Part goods, contractor;
    // Rows already added. A group header clears only its part, not this set.
    std::set<int> counted;
};

QString figure(const Decimal &d)
{
    return d.toString(2);
}

// The footer's five figures: the stock, what stays of it, the consumption,
// the group's stock and what stays of that.
void fillFooter(reporting::Band &band, const Consumption::Part &part)
{
    band.item(u"txtMandeh").text = figure(part.stock());
    // The remainder loses its sign: stock 40 against a consumption of 50 shows 10.
    band.item(u"txtMojaz").text = figure((part.stock() - part.consumed).abs());
    band.item(u"txtJam").text = figure(part.consumed);
    band.item(u"txtMandehG").text = figure(part.groupStock());
    band.item(u"txtMojazG").text = figure((part.groupStock() - part.consumed).abs());
}

// Builds a caption row with an empty figure row below it. fillFooter finds the cells by the same
// five names, so both must agree. At most five captions fit, as each one indexes names.
void footerCells(reporting::SectionBuilder &footer, double width, std::initializer_list<const char16_t *> captions)
{
    const double cell = width / 5;
    const char *const names[] = {"Mandeh", "Mojaz", "Jam", "MandehG", "MojazG"};
    int i = 0;
    for (const char16_t *caption : captions) {
        footer
            .label(QStringLiteral("lbl") + QString::fromLatin1(names[i]), {i * cell, 0, cell, 300},
                   QString::fromUtf16(caption))
            .bold()
            .border()
            .center();
        footer.label(QStringLiteral("txt") + QString::fromLatin1(names[i]), {i * cell, 300, cell, 300}, QString())
            .border()
            .center();
        ++i;
    }
}

} // namespace

reporting::Layout dsrConsumeSefPey(const reports::ReportContext &context)
{
    reporting::LayoutBuilder b(QStringLiteral("dsrConsumeSefPey"));
    b.paper(reporting::PageSetup::A4).margins(400);
    const double width = b.printWidth();
    auto page = orderprint::pageHeader(b, context, QStringLiteral("گزارش محاسبه مصرف بر اساس سفارش"), 1350);

    // Both group headers have zero height and serve only to reset the totals.
    auto contractor = b.group(QStringLiteral("Pemankar"), 0, 700);
    auto goods = b.group(QStringLiteral("kalacode"), 0, 700);
    auto detail = b.detail(300);
    suppliers::print::table(page, 1000, detail, width,
                            {{"lblSefareshNo", "txtSefareshNo", "SefareshNo", u"ش.سفارش", 1100},
                             {"lblSefareshDate", "txtSefareshDate", "SefareshDate", u"تاريخ", 1200},
                             {"lblGKalaDsc", "txtGKalaDsc", "GKalaDsc", u"گروه كالا", 2000},
                             {"lblKalaDsc", "txtKalaDsc", "KalaDsc", u"شرح كالا", 0},
                             {"lblMeghdar", "txtMeghdar", "Meghdar", u" م. مصرفي", 1300},
                             {"lblTozih", "txtTozih", "Tozih", u"توضيحات", 1300},
                             {"lblPeymankar", "txtPeymankar", "Peymankar", u"نام پيمانكار", 2200}});
    detail.section().control(u"txtMeghdar")->format = reporting::FieldFormat::numberField();
    footerCells(goods.footer, width,
                {u"م. پيمانكار", u"م. مجاز", u"جمع مصرفي", u"مانده گروه كالا", u" مجاز گروه كالا"});
    footerCells(contractor.footer, width,
                {u"جمع مانده پيمانكار", u"جمع مانده مجاز كالاها", u"جمع كل مصرفي", u"جمع مانده گروه كالا",
                 u"جمع مجاز گروه كالا"});

    // Held by a shared pointer, since the handlers stay in the layout after this function returns.
    auto state = std::make_shared<Consumption>();
    contractor.header.onFormat([state](reporting::Band &) { state->contractor = {}; });
    goods.header.onFormat([state](reporting::Band &) { state->goods = {}; });
    detail.onFormat([state](reporting::Band &band) {
        // A row formatted a second time is skipped, or its consumption would count twice.
        if (!band.hasRow() || !state->counted.insert(band.row()).second)
            return;
        const QString material = band.text(u"KalaCode"), group = band.text(u"GKalaDsc");
        const Decimal consumed = Decimal::fromVariantOrZero(band.value(u"Meghdar"));
        const Decimal stock = Decimal::fromVariantOrZero(band.value(u"mandeh1"));
        const Decimal groupStock = Decimal::fromVariantOrZero(band.value(u"MandehG"));
        // The contractor's part is fed here rather than from the goods footers, so a group stock
        // shared by several goods counts once: two goods in one group of stock 150 give 150, not
        // 300.
        for (Consumption::Part *part : {&state->goods, &state->contractor}) {
            part->consumed += consumed;
            part->materials[material] = stock;
            part->groups[group] = groupStock;
        }
    });
    goods.footer.onFormat([state](reporting::Band &band) { fillFooter(band, state->goods); });
    contractor.footer.onFormat([state](reporting::Band &band) { fillFooter(band, state->contractor); });
    return b.build();
}

} // namespace contractors
