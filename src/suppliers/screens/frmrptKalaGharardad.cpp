/*
 * Lists the goods rows of price lists and prints them through a layout picked from the report
 * registry. Choosing a supplier refills the goods combo, so the two filters depend on each other.
 * Filter() gathers the controls into one structure that both the grid query and the print query
 * start from, which keeps the printout in line with the screen. Printing can be refused where
 * listing is not, because its query may come back empty.
 */
#include "suppliers/screens/frmrptKalaGharardad.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/PriceLists.h"
#include "suppliers/prints/rptSupplierGoods.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The captions carry no column names and are handed over as a plain list, so their order has to
// follow the columns of the goodsOfLists query. A column added to the query in the middle needs
// its caption at the same place here.
const char16_t *const kCaptions[] = {u"",
                                     u"",
                                     u"تامين كننده",
                                     u"شماره قرارداد",
                                     u"نوع قرارداد",
                                     u"محدوده قرارداد",
                                     u"تاريخ شروع قرارداد",
                                     u"وضعيت قرارداد",
                                     u"تعداد روزهاي تسويه",
                                     u"گروه كالا",
                                     u"باركد كالا",
                                     u"مشخصات كالا",
                                     u"قيمت خالص خريد",
                                     u"تخفيف",
                                     u"درصد تخفيف",
                                     u"ماليات",
                                     u"درصد ماليات",
                                     u"درصد تبليغات",
                                     u"درصد كسري",
                                     u"قيمت خالص خريد",
                                     u"قيمت مصرف كننده",
                                     u"حاشيه سود"};

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmrptKalaGharardad");
    d.caption = QStringLiteral(" گزارش مصوبه هاي كالاها");
    d.dateCaption = QStringLiteral("تاريخ شروع قرارداد");
    for (const char16_t *c : kCaptions)
        d.columnCaptions << QString::fromUtf16(c);
    // Columns are hidden by name, unlike the captions, so these names must match those in the
    // query.
    d.hiddenColumns = {QStringLiteral("GharardadSn"), QStringLiteral("DaysTasvieh")};
    d.prints = true;
    return d;
}

// The object name is given as plain Latin-1 text; the minimum width leaves room for entries made
// of a code and a name.
QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(220);
    return c;
}

} // namespace

frmrptKalaGharardad::frmrptKalaGharardad(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    dcbSupplier = combo(this, "dcbSupplier");
    dcbKala = combo(this, "dcbKala");
    chkLastGharardad = new QCheckBox(QStringLiteral("فقط نمايش آخرين قرارداد"), this);
    chkLastGharardad->setObjectName(QStringLiteral("chkLastGharardad"));
    filterPanel()->addWidget(new QLabel(QStringLiteral("تامين كننده"), this));
    filterPanel()->addWidget(dcbSupplier);
    filterPanel()->addWidget(new QLabel(QStringLiteral("كالا"), this));
    filterPanel()->addWidget(dcbKala);
    filterPanel()->addWidget(chkLastGharardad);

    // In SQL, joining NULL to a text gives NULL, so the CASE replaces a missing number by an empty
    // prefix. Number 12 and name ABC show as "12 - ABC"; without a number the entry is "ABC" and
    // not a null text.
    rowkit::ComboSearch::Source suppliers{
        QStringLiteral("SELECT PeymankarSN, PeymankarNo, CASE WHEN PeymankarNo IS NULL THEN '' ELSE"
                       " CAST(PeymankarNo AS VARCHAR(20)) || ' - ' END || Sharh AS Shown FROM tPeymankar ORDER BY PeymankarNo"),
        {}, QStringLiteral("PeymankarSN"), QStringLiteral("Shown"), nullptr, nullptr, true};
    // The database value is turned into a Key, the type that fillGoods() and Filter() read back
    // from the combo.
    suppliers.keyOf = [](const QVariant &key) { return QVariant::fromValue(Key::fromVariantOrZero(key)); };
    rowkit::ComboSearch::fill(dcbSupplier, gMainConnection, std::move(suppliers));
    // The first fill is called directly and the signal is connected afterwards, so filling the
    // supplier combo does not start a goods fill of its own.
    fillGoods();
    connect(dcbSupplier, &QComboBox::currentIndexChanged, this, [this] { fillGoods(); });
}

// Rebuilds the goods list from the supplier chosen at the time of the call. Because it replaces
// the source of the combo, it has to run again after each change of supplier.
void frmrptKalaGharardad::fillGoods()
{
    QString sql = QStringLiteral("SELECT KalaCode, CAST(KalaCode AS VARCHAR(20)) || ' - ' || Dsc AS Shown FROM vw_aKala");
    QVariantList params;
    // Without a supplier key the WHERE is left out and the goods of the whole view are offered.
    // The placeholder and its value are added in the same branch, which keeps their counts equal.
    if (const auto supplier = Key::fromVariant(dcbSupplier->currentData())) {
        sql += QStringLiteral(" WHERE KalaSN IN (SELECT Kalaid FROM vw_KalaPeymankar WHERE TarafeGharardadId = ?)");
        params << QVariant::fromValue(*supplier);
    }
    sql += QStringLiteral(" ORDER BY KalaCode");
    rowkit::ComboSearch::Source goods{sql, params, QStringLiteral("KalaCode"), QStringLiteral("Shown"), nullptr, nullptr, true};
    // Codes are stored as 64-bit integers, matching the toLongLong() with which Filter() reads
    // them.
    goods.keyOf = [](const QVariant &code) { return QVariant(code.toLongLong()); };
    rowkit::ComboSearch::fill(dcbKala, gMainConnection, std::move(goods));
}

// Reads the controls without changing them, so it can be called as often as needed; it does need
// an open connection for the server's name.
suppliers::supplierreports::GoodsOfListsFilter frmrptKalaGharardad::Filter() const
{
    suppliers::supplierreports::GoodsOfListsFilter f;
    f.from = FromDate();
    f.to = ToDate();
    f.supplier = Key::fromVariant(dcbSupplier->currentData());
    // An invalid value means that no goods is chosen. Without this test toLongLong() would turn it
    // into 0, and the filter would look for goods code 0.
    if (dcbKala->currentData().isValid())
        f.goodsCode = dcbKala->currentData().toLongLong();
    f.latestOnly = chkLastGharardad->isChecked();
    // The scope is worked out from the connected server's name and the CentralServer setting, and
    // applies to the GharardadSn column.
    f.storeScope = suppliers::pricelists::storeServerScope(
        gMainConnection->SQLServerName(),
        os::SiteSettings::value(QStringLiteral("PriceLists"), QStringLiteral("CentralServer")),
        QStringLiteral("GharardadSn"));
    return f;
}

// Unlike printing, the grid has no check here for a chosen goods or supplier.
std::optional<db::ReportQuery> frmrptKalaGharardad::composeQuery()
{
    return suppliers::supplierreports::goodsOfLists(Filter());
}

void frmrptKalaGharardad::CmdPrint_Click()
{
    // The print query is built from the controls as they are now, not from the rows in the grid: a
    // filter changed since the last search already counts.
    const std::optional<db::ReportQuery> query = suppliers::supplierreports::goodsOfListsPrint(Filter());
    if (!query) {
        mdlTemplate::MsgBox(QStringLiteral("كالا يا تامين كننده مورد نظر خود را انتخاب نماييد."),
                            rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading);
        return;
    }
    // A null choice means there is no layout to print with, and the command then ends without a
    // message.
    const reports::LayoutChoice *choice =
        reports::ReportRegistry::instance().chooseLayout(QStringLiteral("PrintGharardad2"), Key(), 0, QString());
    if (choice)
        suppliers::showSupplierReport(choice->make(suppliers::supplierReportContext()), *query, nullptr);
}

KEL_REGISTER_SCREEN(frmrptKalaGharardad);
