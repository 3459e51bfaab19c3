#include "payments/prints/dsrDarkhastCheckSelf.h"

#include "payments/ChequeRequestPrints.h"
#include "payments/prints/dsrChequePrintParts.h"

#include "db/Database.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "reports/ReportRegistry.h"
#include "requests/prints/dsrDarkhastParts.h"

using reporting::FieldFormat;
using reporting::LayoutBuilder;
using reporting::SectionBuilder;

namespace payments {

namespace {

// A taller line than in the other cheque prints, to go with the larger font of 11.
constexpr double Row = 380;
// The sheet is A4 upright without margins; everything stands inside this.
constexpr double Edge = 800;

// Sets the page on the caller's builder and returns the same object; call it before inner, which
// measures the page.
LayoutBuilder &sheet(LayoutBuilder &b)
{
    b.paper(reporting::PageSetup::A4).margins(0).fontSize(11);
    return b;
}

// The paper has no margins, so the space of Edge on both sides is taken off here. Controls must
// add Edge to their x themselves.
double inner(const LayoutBuilder &b)
{
    return b.printWidth() - 2 * Edge;
}

// A caption and its box beside it, from x leftwards.
void pair(SectionBuilder &s, const QString &caption, const QString &label, double x, double y, double captionWidth,
          const QString &box, const QString &column, double boxWidth)
{
    s.label(label, {x, y, captionWidth, Row}, caption).bold();
    s.field(box, {x + captionWidth, y, boxWidth, Row}, column).noWrap();
}

// The number, date and serial boxes at the sheet's left top, from y.
void numberBlock(SectionBuilder &s, double width, double y)
{
    // The block is 1300 + 2300 = 3600 wide and ends at Edge + width. As x runs from the right,
    // that is the left side of the sheet. It takes three lines, so callers need 3 * Row = 1140
    // below y.
    const double x = Edge + width - 3600;
    pair(s, QStringLiteral(" :شماره "), QStringLiteral("lblDarkhastCheckNo"), x, y, 1300,
         QStringLiteral("txtDarkhastCheckNo"), QStringLiteral("DarkhastCheckNo"), 2300);
    pair(s, QStringLiteral(" : تاريخ"), QStringLiteral("lblDarkhastCheckDate"), x, y + Row, 1300,
         QStringLiteral("txtDarkhastCheckDate"), QStringLiteral("TaeedDate"), 2300);
    pair(s, QStringLiteral(" :شماره سريال"), QStringLiteral("lblShomareh"), x, y + 2 * Row, 1300,
         QStringLiteral("txtShomareh"), QStringLiteral("Shomareh"), 2300);
    // Set afterwards by name, because pair returns nothing to chain on. A date in a right-to-left
    // sheet would otherwise risk having its parts shown in the wrong order.
    s.section().control(u"txtDarkhastCheckDate")->style.leftToRight = true;
}

// The purpose box and the Babat box that takes its place, one over the
// other, growing downwards.
void purpose(SectionBuilder &s, double x, double y, double width)
{
    // Both boxes have the same place and size, so exactly one may be visible. Babat starts hidden,
    // and purposeOrBabat decides again for each request; it finds the boxes by these names.
    s.field(QStringLiteral("txtFactorsGharardads"), {x, y, width, Row}, QStringLiteral("FactorsGharardads")).canGrow();
    s.field(QStringLiteral("txtBabat"), {x, y, width, Row}, QStringLiteral("Babat")).canGrow().hidden();
    s.onFormat(chequeprint::purposeOrBabat);
}

void amount(SectionBuilder &s, double x, double y)
{
    // Amount and currency take 2200 + 900 = 3100 together, a width that callers count on when they
    // place the next control.
    s.field(QStringLiteral("txtMablagh"), {x, y, 2200, Row}, QStringLiteral("Mablagh"))
        .format(FieldFormat::numberField())
        .bold()
        .noWrap()
        .center();
    s.field(QStringLiteral("txtCurrency"), {x + 2200, y, 900, Row}, QStringLiteral("CurrencyName")).noWrap();
}

reporting::Layout finish(LayoutBuilder &b, const reports::ReportContext &context)
{
    // Building comes first, since the other two steps look through finished sections. A caller
    // that changes a text afterwards gets no second check for a leading mark.
    reporting::Layout layout = chequeprint::built(b);
    chequeprint::readCompany(layout, context);
    chequeprint::markedCaptionsLeftToRight(layout);
    return layout;
}

// The two cheque-issue forms: the same sheet, two signature blocks.
reporting::Layout chequeForm(const QString &name, const QList<QPair<QString, QString>> &signatures,
                             const reports::ReportContext &context)
{
    // The name becomes the layout's own name. Each signature is a pair of control name and
    // caption, and the names must differ so that a caller can still find a single label later.
    LayoutBuilder b(name);
    sheet(b);
    const double width = inner(b);

    // The company and the form's title across the top; the number, date and
    // serial at the left under them.
    auto head = b.pageHeader(3400);
    head.label(QStringLiteral("lblCompany"), {Edge, 500, width, 450}, QString()).size(14).bold().center();
    head.label(QStringLiteral("lblSahami"), {Edge + (width - 3000) / 2, 950, 3000, Row}, QStringLiteral("(سهامي خاص)"))
        .center();
    head.label(QStringLiteral("lblTitle"), {Edge + (width - 4000) / 2, 1450, 4000, 500}, QStringLiteral("برگ صدور چك"))
        .size(15)
        .bold()
        .center();
    // Three lines from 2100 end at 3240, inside the header's 3400.
    numberBlock(head, width, 2100);

    auto request = b.group(QStringLiteral("DarkhastCheckSN"));
    auto &g = request.header;
    // The sentence runs through the boxes in one line: text to 3300, amount and currency to 3300 +
    // 3100 = 6400, the words before the payee to 7300, and the payee in the rest. Changing one
    // width means moving all that follows.
    g.label(QStringLiteral("lblLotfan"), {Edge, 0, 3300, Row}, QStringLiteral("لطفاً نسبت به صدور چك به مبلغ"));
    amount(g, Edge + 3300, 0);
    g.label(QStringLiteral("lblDarVajh"), {Edge + 6400, 0, 900, Row}, QStringLiteral("در وجه"));
    g.field(QStringLiteral("txtPeymankar"), {Edge + 7300, 0, width - 7300, Row}, QStringLiteral("Peymankar"))
        .bold()
        .canGrow();
    g.label(QStringLiteral("lblBabat"), {Edge, Row + 150, 900, Row}, QStringLiteral(": بابت"));
    // Shares its line with the caption, which is 900 wide, and may grow downwards when the text is
    // long.
    purpose(g, Edge + 900, Row + 150, width - 900);

    auto detail = b.detail();
    detail.label(QStringLiteral("lblBeDate"), {Edge, 100, 1000, Row}, QStringLiteral("به تاريخ"));
    detail.field(QStringLiteral("txtBeDate"), {Edge + 1000, 100, 1600, Row}, QStringLiteral("NiazDate"))
        .leftToRight()
        .center();
    detail.label(QStringLiteral("lblEghdam"), {Edge + 2600, 100, 2200, Row}, QStringLiteral(".اقدام فرمائيد"));
    // The signatures share the width evenly: with a width of 9000, three get 3000 each and five
    // get 1800.
    const double each = width / signatures.size();
    for (int i = 0; i < signatures.size(); ++i)
        detail.label(signatures.at(i).first, {Edge + i * each, 1000, each, Row}, signatures.at(i).second)
            .bold()
            .center();
    // Drawn 620 below the signature captions, which end at 1380, so there is room to sign.
    detail.line(QStringLiteral("linIssue"), Edge, 2000, Edge + width, 2000);

    auto &f = request.footer;
    f.label(QStringLiteral("lblVojoohNaghd"), {Edge, 150, 3000, Row}, QStringLiteral("حسابداري وجوه نقد")).bold();
    // No box is bound here: the space from 1300 to 3300 stays blank for the cheque number, and the
    // slashes in the next caption leave room for a date, both to be written by hand.
    f.label(QStringLiteral("lblCheckNo"), {Edge, 150 + Row + 100, 1300, Row}, QStringLiteral("چك شماره"));
    f.label(QStringLiteral("lblMovarekh"), {Edge + 3300, 150 + Row + 100, 3600, Row},
            QStringLiteral("مورخ    /  /          عهده"));
    f.label(QStringLiteral("lblSaderShod"), {Edge + width - 2200, 150 + Row + 100, 2200, Row},
            QStringLiteral(" .صادر گرديد"));
    f.line(QStringLiteral("linReceipt"), Edge, 1300, Edge + width, 1300);
    f.label(QStringLiteral("lblInjaneb"), {Edge, 1450, 1100, Row}, QStringLiteral("اينجانب"));
    // Between the first word, which ends at 1100, and this text at 4500 there are 3400 left for
    // the receiver's name.
    f.label(QStringLiteral("lblDaryaft"), {Edge + 4500, 1450, width - 4500, Row},
            QStringLiteral(".چك فوق را در تاريخ     /  /                  دريافت نمودم"));
    f.label(QStringLiteral("lblTahvilGirandeh"), {Edge + width - 3000, 2100, 3000, Row},
            QStringLiteral("تحويل گيرنده چك"))
        .bold()
        .center();
    // The receiver's caption ends at 2480, so 220 remain under it.
    f.height(2700);

    return finish(b, context);
}

} // namespace

reporting::Layout dsrDarkhastCheckSelf(const reports::ReportContext &context)
{
    LayoutBuilder b(QStringLiteral("dsrDarkhastCheckSelf"));
    sheet(b);
    const double width = inner(b);

    // The number block starts at 600 here and ends at 1740, within the header's 2000. It stands
    // level with the title instead of below it as on the issue forms.
    auto head = b.pageHeader(2000);
    head.label(QStringLiteral("lblTitle"), {Edge + (width - 4000) / 2, 600, 4000, 500}, QStringLiteral("درخواست چك"))
        .size(15)
        .bold()
        .center();
    numberBlock(head, width, 600);

    auto request = b.group(QStringLiteral("DarkhastCheckSN"));
    auto &g = request.header;
    // Shared by the captions of the lines below, so their boxes all start at the same x.
    constexpr double Caption = 1700;
    g.label(QStringLiteral("lblMablagh"), {Edge, 0, Caption, Row}, QStringLiteral(": مبلغ")).bold();
    amount(g, Edge + Caption, 0);
    g.label(QStringLiteral("lblBeDate"), {Edge + 6000, 0, 1500, Row}, QStringLiteral(": تاريخ نياز")).bold();
    g.field(QStringLiteral("txtBeDate"), {Edge + 7500, 0, 1600, Row}, QStringLiteral("NiazDate"))
        .leftToRight()
        .center();
    g.label(QStringLiteral("lblPeymankar"), {Edge, Row + 100, Caption, Row}, QStringLiteral(": در وجه")).bold();
    g.field(QStringLiteral("txtPeymankar"), {Edge + Caption, Row + 100, width - Caption, Row},
            QStringLiteral("Peymankar"))
        .canGrow();
    // Lines start every Row + 100, so at 0, 480 and 960; the purpose comes last, where it can grow
    // with nothing beneath it in the band.
    g.label(QStringLiteral("lblBabat"), {Edge, 2 * Row + 200, Caption, Row}, QStringLiteral(": بابت")).bold();
    purpose(g, Edge + Caption, 2 * Row + 200, width - Caption);

    // The attachments and notes in a framed space of their own.
    auto detail = b.detail();
    detail.label(QStringLiteral("lblDescription"), {Edge, 300, Caption, Row}, QStringLiteral(":ضمائم / توضيحات "))
        .bold();
    // The box starts 100 after the caption and ends 100 before the frame's side: 1800 + (width -
    // 1900) = width - 100.
    detail
        .field(QStringLiteral("txtDescription"), {Edge + Caption + 100, 300, width - Caption - 200, Row},
               QStringLiteral("Tozih"))
        .canGrow();
    // The frame runs from 200 to 4400, which gives the notes a fixed open space even when the text
    // is short or empty.
    detail.box(QStringLiteral("boxDescription"), {Edge, 200, width, 4200});

    return finish(b, context);
}

reporting::Layout dsrDarkhastCheckSelf_(const reports::ReportContext &context)
{
    reporting::Layout layout = chequeForm(QStringLiteral("dsrDarkhastCheckSelf_"),
                                          {{QStringLiteral("lblModireVahed"), QStringLiteral("مدير واحد")},
                                           {QStringLiteral("lblSodoreCheque"), QStringLiteral("رئيس حسابداري مالي")},
                                           {QStringLiteral("lblModireMali"), QStringLiteral("مدير امور مالي")}},
                                          context);
    // The middle signature's caption is read from the settings, which is why its label has a name
    // of its own. This runs after finish, so the new text isn't checked for a leading colon.
    requests::darkhastprint::readPreferenceLabel(layout, context.database, u"lblSodoreCheque",
                                                 QStringLiteral("SodoreCheque"));
    return layout;
}

reporting::Layout dsrDarkhastCheckSelf_G(const reports::ReportContext &context)
{
    // All five captions begin with a colon once trimmed, so finish turns them left to right and
    // the mark stands after the words.
    return chequeForm(QStringLiteral("dsrDarkhastCheckSelf_G"),
                      {{QStringLiteral("lblVahedDarkhast"), QStringLiteral(" :واحد درخواست كننده")},
                       {QStringLiteral("lblResidegi"), QStringLiteral(":رسيدگي كننده")},
                       {QStringLiteral("lblRaeisHesabdari"), QStringLiteral(":رئيس حسابداري")},
                       {QStringLiteral("lblModireMali"), QStringLiteral(" :مدير امور مالي")},
                       {QStringLiteral("lblMoavenat"), QStringLiteral(":معاونت مالي اقتصادي")}},
                      context);
}

namespace {

// The value itself carries no meaning; initialising it is what runs the registration, before
// anything asks for these layouts by way of main.
const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    // The query text is made when it is needed, from the database given then, since the engine
    // isn't known at program start.
    registry.addDocument({QStringLiteral("DarkhastCheck"), QString(),
                          [](const db::Database &db) { return cheques::chequeRequestPrintSql(db.engine()); }});
    // The variants the report manager derives: "Self" without a form, "G"
    // the group's form, "" the other form.
    registry.addLayout({QStringLiteral("DarkhastCheck"), std::nullopt, std::nullopt, QStringLiteral("Self"),
                        QStringLiteral("dsrDarkhastCheckSelf"), dsrDarkhastCheckSelf, 0});
    registry.addLayout({QStringLiteral("DarkhastCheck"), std::nullopt, std::nullopt, QStringLiteral("G"),
                        QStringLiteral("dsrDarkhastCheckSelf_G"), dsrDarkhastCheckSelf_G, 0});
    registry.addLayout({QStringLiteral("DarkhastCheck"), std::nullopt, std::nullopt, QString(),
                        QStringLiteral("dsrDarkhastCheckSelf_"), dsrDarkhastCheckSelf_, 0});
    return true;
}();

} // namespace

} // namespace payments
