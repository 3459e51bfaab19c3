/*
 * Shared building blocks for the cheque request prints. A layout function draws heading into its
 * page header and calls built; readCompany and markedCaptionsLeftToRight then work on the finished
 * layout, since they change controls that must already exist. loginContext and showPrint serve
 * prints opened straight from a screen: the first gathers the login's globals, the second binds
 * the query and shows the window.
 */
#include "payments/prints/dsrChequePrintParts.h"

#include "framework/Globals.h"
#include "platform/os/Clock.h"
#include "platform/reporting/Band.h"
#include "platform/rowkit/Connection.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"
#include "requests/prints/dsrDarkhastParts.h"

namespace payments::chequeprint {

namespace darkhastprint = requests::darkhastprint;

QString reportStamp()
{
    return darkhastprint::printDate(false) + QStringLiteral(" _ ") + os::Clock::now().toString(QStringLiteral("HH:mm"));
}

double heading(reporting::SectionBuilder &s, double width, double y, const QString &title,
               const reports::ReportContext &context)
{
    constexpr double Row = 330;
    // The company label stays empty here; readCompany finds it by this name once the layout is
    // built.
    s.label(QStringLiteral("lblCompany"), {(width - 7000) / 2, y, 7000, 450}, QString()).size(13).bold().center();
    s.label(QStringLiteral("lblTitle"), {(width - 7000) / 2, y + 480, 7000, 450}, title).size(14).bold().center();
    s.label(QStringLiteral("lblPage"), {0, y, 800, Row}, QStringLiteral("صفحه :"));
    s.pageNumber(QStringLiteral("txtPageNo"), {800, y, 700, Row});
    s.label(QStringLiteral("lblUser"), {width - 3800, y, 1300, Row}, QStringLiteral(" :گزارش گيرنده"));
    s.label(QStringLiteral("txtUser"), {width - 2500, y, 2500, Row}, context.userName).noWrap();
    s.label(QStringLiteral("txtReportDate"), {width - 2500, y + Row, 2500, Row}, reportStamp()).leftToRight();
    // The title ends at 480 + 450 = 930, so 960 leaves 30 free below it.
    return 960;
}

void readCompany(reporting::Layout &layout, const reports::ReportContext &context)
{
    darkhastprint::readPreferenceLabel(layout, context.database, u"lblCompany", QStringLiteral("ReportCompName"));
}

void purposeOrBabat(reporting::Band &band)
{
    if (!band.hasRow())
        return;
    // Text of nothing but spaces counts as empty. Both boxes are set for every row, so one
    // request's choice doesn't carry over to the next.
    const bool none = band.text(u"FactorsGharardads").trimmed().isEmpty();
    band.item(u"txtFactorsGharardads").visible = !none;
    band.item(u"txtBabat").visible = none;
}

void markedCaptionsLeftToRight(reporting::Layout &layout)
{
    for (reporting::Section *section : layout.sections())
        for (reporting::Control &c : section->controls) {
            // Trimming lets " :شماره " count as marked. Fields are passed over, because their text
            // comes from the data.
            const QString t = c.text.trimmed();
            if (c.kind == reporting::ControlKind::Label && (t.startsWith(u':') || t.startsWith(u'.')))
                c.style.leftToRight = true;
        }
}

void firmPens(reporting::Layout &layout)
{
    // Thin pens are raised and thicker ones kept: 10 becomes 15, 20 stays 20.
    for (reporting::Section *section : layout.sections())
        for (reporting::Control &c : section->controls)
            c.penWidth = qMax(c.penWidth, 15.0);
}

reporting::Layout built(const reporting::LayoutBuilder &builder)
{
    reporting::Layout layout = builder.build();
    firmPens(layout);
    return layout;
}

reports::ReportContext loginContext()
{
    reports::ReportContext context;
    // The database is borrowed from the main connection and is null when there is none, so users
    // of the context must allow for that.
    context.database = gMainConnection ? &gMainConnection->db() : nullptr;
    context.unit = gKelvandarSN;
    context.unitName = gKelvandarName;
    context.company = gCompanyID;
    context.companyName = gCompanyName;
    context.userName = gUserName;
    return context;
}

reports::ReportWindow *showPrint(reporting::Layout layout, const QString &sql, Key request)
{
    if (!gMainConnection)
        return nullptr;
    auto *window = new reports::ReportWindow(std::move(layout));
    reportsetting::SetupReport(*window, 0);
    window->checksPrinter = true;
    window->DataControl1.connection = &gMainConnection->db();
    window->DataControl1.source = sql;
    // The request's key is the sole parameter, so sql must take exactly one. The source has to be
    // complete before Show.
    window->DataControl1.parameters = {QVariant::fromValue(request)};
    window->Show();
    return window;
}

} // namespace payments::chequeprint
