/*
 * Builds a query screen that lists goods lines moved between a sending and a receiving contractor.
 * linesDesign gives QueryScreen its fixed look, the constructor adds a goods range and two
 * contractor boxes to the filter panel, and composeQuery turns what Filter reads from them into
 * the report query. Filter keeps nothing between runs: boxes, dates and the unit are read anew at
 * each call. The boxes are bound on construction and unbound on closing.
 */
#include "orders/contractors/screens/frmVErsalDaryaft.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ScreenRegistry.h"
#include "shell/ReportParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

KEL_REGISTER_SCREEN(frmVErsalDaryaft);

namespace {

QueryScreenDesign linesDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVErsalDaryaft");
    d.caption = QStringLiteral("گزارش ارسال /دريافت مستقيم");
    d.helpPage = QStringLiteral("Html\\Re Send Receive Mostaghim.htm");
    d.dateCaption = QStringLiteral("تاريخ ارسال/ دريافت");
    // The text starts with the separator, so split gives 13 captions, the first of them empty.
    // Adding or dropping a separator shifts every caption after it.
    d.columnCaptions = QStringLiteral("|كد كالا|شرح كالا|مقدار|واحد|وزن/خلوص(گرم)|شماره|تاريخ|فرستنده|گيرنده|وضعيت|"
                                      "تاريخ ثبت|ثبت كننده")
                           .split(u'|');
    d.totalColumns = {QStringLiteral("Meghdar")};
    d.nameColumns = {QStringLiteral("SabtKonandeh")};
    return d;
}

} // namespace

frmVErsalDaryaft::frmVErsalDaryaft(QWidget *parent) : QueryScreen(linesDesign(), parent)
{
    using reportparts::rangeBox;
    // The boxes work on KalaCode, not KalaSN, and the list is sorted by the same code, so the
    // range follows the order the user sees.
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode");
    dbcFKala = rangeBox(this, QStringLiteral("dbcFKala"), goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    dbcTKala = rangeBox(this, QStringLiteral("dbcTKala"), goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    queryfilters::pairRange(dbcFKala, dbcTKala);
    filterPanel()->addWidget(reportparts::rangeFrame(this, QStringLiteral("کالا"), dbcFKala, dbcTKala));

    // The suppliers of the unit.
    const auto party = [this](const QString &name) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        // Without a connection the box is left unfilled and the screen still opens. The
        // placeholder takes the unit current when the box is built.
        if (gMainConnection)
            gMainConnection->BindComponent(
                c,
                QStringLiteral(
                    "SELECT PeymankarSN, Sharh, PeymankarNo FROM tPeymankar WHERE PeymankarSN IN"
                    " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?) ORDER BY PeymankarSN"),
                QStringLiteral("PeymankarSN"), QStringLiteral("Sharh"), {QVariant::fromValue(gKelvandarSN)});
        // Starts with no contractor chosen; a row left selected after filling would narrow the
        // report without the user asking.
        c->setCurrentIndex(-1);
        return c;
    };
    dbcPeymankarF = party(QStringLiteral("dbcPeymankarF"));
    dbcPeymankarG = party(QStringLiteral("dbcPeymankarG"));
    auto *parties = new QGroupBox(QStringLiteral("پيمانکار "), this);
    parties->setObjectName(QStringLiteral("Frame1"));
    auto *l = new QHBoxLayout(parties);
    l->addWidget(new QLabel(QStringLiteral("فرستنده"), parties));
    l->addWidget(dbcPeymankarF);
    l->addWidget(new QLabel(QStringLiteral("گيرنده"), parties));
    l->addWidget(dbcPeymankarG);
    filterPanel()->addWidget(parties);
}

contractors::SendReceiveLinesFilter frmVErsalDaryaft::Filter() const
{
    contractors::SendReceiveLinesFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    // An invalid variant becomes an empty string here, while sender and receiver below stay
    // variants and so can remain invalid.
    f.fromGoods = queryfilters::listedValue(dbcFKala).toString();
    f.toGoods = queryfilters::listedValue(dbcTKala).toString();
    f.sender = queryfilters::listedValue(dbcPeymankarF);
    f.receiver = queryfilters::listedValue(dbcPeymankarG);
    return f;
}

std::optional<db::ReportQuery> frmVErsalDaryaft::composeQuery()
{
    return contractors::sendReceiveLinesQuery(Filter());
}

void frmVErsalDaryaft::closeEvent(QCloseEvent *event)
{
    reportparts::unbind({dbcFKala, dbcTKala, dbcPeymankarF, dbcPeymankarG});
    QueryScreen::closeEvent(event);
}
