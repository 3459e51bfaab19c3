/*
 * Defines five report dialogs on the shared order report base, each joining a set of filter
 * controls to one query and one print layout. The constructor builds the controls, Filter turns
 * their state into an OrderReportFilter on top of the base's unit and dates, and run makes its
 * checks, builds the query and opens the report window. Three reports hand SQL text and parameters
 * to showContractorReport, while the cap and bottle differences and the orders against receipts
 * hand over fetched records through showContractorRecords. A null result from run after a failed
 * check means that no report was opened. The consumption dialog also refills and copies its boxes
 * as the focus moves.
 */
#include "orders/contractors/screens/frmOrderReportDialogs.h"

#include "db/ReportQuery.h"
#include "framework/Globals.h"
#include "orders/contractors/prints/dsrContractorReports.h"
#include "orders/contractors/prints/dsrOrderReports.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>

KEL_REGISTER_SCREEN(frmRepConsume_);
KEL_REGISTER_SCREEN(frmRepTotalSefareshPaymenkar);
KEL_REGISTER_SCREEN(frmRepDifDarbBotri_);
KEL_REGISTER_SCREEN(frmRepSefaresh2_);
KEL_REGISTER_SCREEN(frmRepSefareshRoz_);

using namespace contractors;

namespace {

// Used for the goods ranges of the differences, receipts and daily dialogs, which therefore offer
// just these two kinds of goods. The orders per contractor dialog uses the unrestricted list
// below.
const QString kBottlesAndCaps =
    QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala WHERE NoeKalaID IN (7.101, 8.101) ORDER BY KalaCode");
const QString kAnyGoods = QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode");

// The code a box names: its listed value, else nothing.
QVariant listedCode(const QComboBox *box)
{
    const QVariant v = queryfilters::listedValue(box);
    // An invalid QVariant, not 0, stands for no choice, so a filter can tell an empty box from a
    // real code.
    return v.isValid() ? QVariant(v.toLongLong()) : QVariant();
}

// The code a box's text begins with ("12 - ..." is 12); nothing when empty.
QVariant typedCode(const QComboBox *box)
{
    const QString text = box->currentText().trimmed();
    if (text.isEmpty())
        return {};
    // The part before the decimal point is kept, so a leading number of 12.5 gives 12. The text
    // need not match an entry of the list, which is the difference from listedCode.
    return QVariant(db::ReportQuery::leadingNumber(text).toString().section(u'.', 0, 0).toLongLong());
}

// A box whose text names no entry is emptied.
void emptyUnlisted(QComboBox *box)
{
    // A box that is already blank is left alone; text that matches an entry is kept as well.
    if (!box->currentText().isEmpty() && !queryfilters::listedValue(box).isValid()) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
}

QGroupBox *optionGroup(QWidget *parent, const QString &caption, std::initializer_list<QRadioButton *> options)
{
    auto *frame = new QGroupBox(caption, parent);
    // Adding the buttons to this layout makes the frame their parent. Radio buttons with the same
    // parent exclude one another, so two groups in one dialog keep separate choices.
    auto *l = new QHBoxLayout(frame);
    for (QRadioButton *o : options)
        l->addWidget(o);
    return frame;
}

} // namespace

// ---- consumption ----

frmRepConsume_::frmRepConsume_(QWidget *parent)
    : frmOrderReportDialog({QStringLiteral("frmRepConsume_"), QStringLiteral("گزارش محاسبه مصرف"),
                            QStringLiteral("Html\\Re Mohasebe Masraf Barasas Sefaresh.htm")},
                           parent)
{
    dbcPeymankar = contractorLookup();
    addRow(QStringLiteral("پيمانكار :"), dbcPeymankar);
    // Groups and goods are shown as "code - name". The code has to stay in front, because
    // typedCode and the digit test in eventFilter read it from the start of the shown text.
    const QString groups = QStringLiteral(
        "SELECT GorooheKalaSN, GorooheKalaCode, CAST(GorooheKalaCode AS VARCHAR(20)) || ' - ' || Dsc AS Dsc"
        " FROM vw_aGorooheKala ORDER BY GorooheKalaCode");
    const QString goods = QStringLiteral(
        "SELECT KalaSN, KalaCode, CAST(KalaCode AS VARCHAR(20)) || ' - ' || Dsc AS Dsc FROM vw_aKala ORDER BY KalaCode");
    dbcFGKala =
        lookupBox(QStringLiteral("dbcFGKala"), groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    dbcTGKala =
        lookupBox(QStringLiteral("dbcTGKala"), groups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    dbcFKala = lookupBox(QStringLiteral("dbcFKala"), goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    dbcTKala = lookupBox(QStringLiteral("dbcTKala"), goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    queryfilters::pairRange(dbcFGKala, dbcTGKala);
    queryfilters::pairRange(dbcFKala, dbcTKala);
    // dbcTGKala is not watched, because eventFilter has no action tied to its own focus; it is
    // only filled when dbcFGKala is left.
    for (QComboBox *box : {dbcFGKala, dbcFKala, dbcTKala})
        box->installEventFilter(this);
    addRow(QStringLiteral("گروه كالا از :"), dbcFGKala);
    addRow(QStringLiteral("گروه كالا تا :"), dbcTGKala);
    addRow(QStringLiteral("  كد كالا از :"), dbcFKala);
    addRow(QStringLiteral(" كد كالا تا :"), dbcTKala);
    OptReport0 = reportparts::option(QStringLiteral("OptReport0"), QStringLiteral("گزارش برحسب پيمانكار"));
    OptReport1 = reportparts::option(QStringLiteral("OptReport1"), QStringLiteral("گزارش سرجمع مصرفي كالا"));
    filters()->addWidget(optionGroup(this, QString(), {OptReport0, OptReport1}));
    // Summed per goods: no contractor.
    connect(OptReport1, &QRadioButton::toggled, this, [this](bool on) {
        // The contractor is cleared before the box is disabled, so a greyed box never shows a name
        // the report ignores. Switching back enables the box again, but the earlier choice is not
        // restored.
        if (on) {
            dbcPeymankar->setCurrentIndex(-1);
            dbcPeymankar->setEditText(QString());
        }
        dbcPeymankar->setEnabled(!on);
    });
}

// Reloads a goods box as it gains the focus, so that its list follows the group boxes as they
// stand at that moment.
void frmRepConsume_::fillGoods(QComboBox *box)
{
    if (!gMainConnection)
        return;
    // Binding refills the box and may change its text, so what the user typed is kept here and put
    // back at the end.
    const QString text = box->currentText();
    const QVariant from = typedCode(dbcFGKala), to = typedCode(dbcTGKala);
    // The list is narrowed only when both boxes name the same group. From 12 to 12 lists the goods
    // of group 12, while 12 to 15, or an empty end, lists the goods of every group. Code 0 counts
    // as no group.
    const bool oneGroup = from.isValid() && from == to && from.toLongLong() != 0;
    const QString goods = QStringLiteral(
        "SELECT k.KalaSN, k.KalaCode, CAST(k.KalaCode AS VARCHAR(20)) || ' - ' || k.Dsc AS Dsc FROM vw_aKala k"
        " INNER JOIN vw_aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID%1 ORDER BY k.KalaCode");
    // The WHERE text and the parameter list depend on the same flag and must change together: one
    // placeholder with one value, or neither.
    gMainConnection->BindComponent(
        box, goods.arg(oneGroup ? QStringLiteral(" WHERE g.GorooheKalaCode = ?") : QString()),
        QStringLiteral("KalaCode"), QStringLiteral("Dsc"), oneGroup ? QVariantList{from} : QVariantList{});
    box->setEditText(text);
}

bool frmRepConsume_::eventFilter(QObject *watched, QEvent *event)
{
    // The list is refilled before the box itself handles the focus event, because an event filter
    // runs ahead of the watched object.
    if (event->type() == QEvent::FocusIn && (watched == dbcFKala || watched == dbcTKala))
        fillGoods(static_cast<QComboBox *>(watched));
    if (event->type() == QEvent::FocusOut) {
        // Looks at the first character only, so "12 - ..." counts as a code, while a name or a
        // blank box does not.
        const auto numeric = [](const QComboBox *box) {
            const QString t = box->currentText().trimmed();
            return !t.isEmpty() && t.at(0).isDigit();
        };
        // Leaving a "from" box fills its "to" box: the group when that is
        // empty, a goods code always; a "to" goods box left without a code
        // takes the "from" goods.
        if (watched == dbcFGKala && dbcTGKala->currentText().trimmed().isEmpty())
            dbcTGKala->setEditText(dbcFGKala->currentText());
        else if (watched == dbcFKala && numeric(dbcFKala))
            dbcTKala->setEditText(dbcFKala->currentText());
        else if (watched == dbcTKala && !numeric(dbcTKala))
            dbcTKala->setEditText(dbcFKala->currentText());
    }
    // The event is passed on to the base class in each case, so filling the boxes never swallows a
    // focus change.
    return frmOrderReportDialog::eventFilter(watched, event);
}

OrderReportFilter frmRepConsume_::Filter() const
{
    OrderReportFilter f = baseFilter();
    // The contractor is left unset for the summed report, in line with the disabled box.
    if (!OptReport1->isChecked())
        f.contractor = queryfilters::listedValue(dbcPeymankar);
    f.fromGroup = listedCode(dbcFGKala);
    // eventFilter may have filled this box with setEditText, which changes the text without
    // selecting an entry, so the code is read from the text. The same holds for the upper goods
    // box.
    f.toGroup = typedCode(dbcTGKala);
    f.fromGoods = typedCode(dbcFKala);
    f.toGoods = typedCode(dbcTKala);
    return f;
}

reports::ReportWindow *frmRepConsume_::run()
{
    // The query builder needs the open database, so without a connection the method ends quietly
    // with no report.
    if (!gMainConnection)
        return nullptr;
    const db::ReportQuery q = consumptionQuery(gMainConnection->db(), Filter());
    return showContractorReport(dsrConsumeSefPey(contractorReportContext()), q.sql(), q.params());
}

// ---- orders per contractor ----

frmRepTotalSefareshPaymenkar::frmRepTotalSefareshPaymenkar(QWidget *parent)
    : frmOrderReportDialog({.formName = QStringLiteral("frmRepTotalSefareshPaymenkar"),
                            .caption = QStringLiteral("سفارشات داده شده به هرپيمانكار به تفكيك سرجمه كالا"),
                            .helpPage = QString(),
                            .tunesFrames = true},
                           parent)
{
    OptStatus0 = reportparts::option(QStringLiteral("OptStatus0"), QStringLiteral("هر دو"));
    OptStatus1 = reportparts::option(QStringLiteral("OptStatus1"), QStringLiteral("موقت"));
    OptStatus2 = reportparts::option(QStringLiteral("OptStatus2"), QStringLiteral("نهايي"));
    // Starts on "both", so a report run without touching the group is not limited by status.
    OptStatus0->setChecked(true);
    filters()->addWidget(optionGroup(this, QStringLiteral("وضعيت"), {OptStatus0, OptStatus1, OptStatus2}));
    dbcPeymankar = contractorLookup();
    addRow(QStringLiteral("پيمانكار :"), dbcPeymankar);
    goodsRange(&dbcFKala, &dbcTKala, kAnyGoods);
    addRow(QStringLiteral("از كالا"), dbcFKala);
    addRow(QStringLiteral("تا كالا"), dbcTKala);
}

OrderReportFilter frmRepTotalSefareshPaymenkar::Filter() const
{
    OrderReportFilter f = baseFilter();
    // Turns the buttons into the filter's status codes: 1 for temporary, 4 for final and 0 for
    // both. With "نهايي" checked the first test fails and the second gives 4.
    f.status = OptStatus1->isChecked() ? 1 : OptStatus2->isChecked() ? 4 : 0;
    f.contractor = queryfilters::listedValue(dbcPeymankar);
    f.fromGoods = listedCode(dbcFKala);
    f.toGoods = listedCode(dbcTKala);
    return f;
}

reports::ReportWindow *frmRepTotalSefareshPaymenkar::run()
{
    // datesGiven has already shown its message when it returns false, so nothing more is said
    // here.
    if (!datesGiven())
        return nullptr;
    // This query is built from the filter alone and needs no database handle, unlike the
    // consumption query.
    const db::ReportQuery q = ordersPerContractorQuery(Filter());
    return showContractorReport(rptTotalSefaresh(contractorReportContext()), q.sql(), q.params());
}

// ---- cap and bottle differences ----

frmRepDifDarbBotri_::frmRepDifDarbBotri_(QWidget *parent)
    : frmOrderReportDialog({.formName = QStringLiteral("frmRepDifDarbBotri_"),
                            .caption = QStringLiteral("گزارش مغايرت درب و بطري"),
                            .helpPage = QStringLiteral("Html\\Re Moghayerat Darb Botri.htm"),
                            .fromCaption = QStringLiteral("تاريخ سفارش"),
                            .tunesFrames = true},
                           parent)
{
    optRef = reportparts::option(QStringLiteral("optRef"), QStringLiteral("عطف شده"));
    optNoref = reportparts::option(QStringLiteral("optNoref"), QStringLiteral("عطف نشده"));
    // One of the two is checked from the start, so run can decide by looking at optNoref alone.
    optRef->setChecked(true);
    filters()->addWidget(optionGroup(this, QStringLiteral("سفارشهايي كه به رسيد"), {optRef, optNoref}));
    goodsRange(&dbcFKala, &dbcTKala, kBottlesAndCaps);
    filters()->addWidget(reportparts::rangeFrame(this, QStringLiteral("درب/بطري"), dbcFKala, dbcTKala));
    // The kind of goods is offered but the list follows the goods range alone.
    auto *bottles = reportparts::option(QStringLiteral("optBotri"), QStringLiteral("بطري"));
    auto *caps = reportparts::option(QStringLiteral("optDarb"), QStringLiteral("درب"));
    auto *both = reportparts::option(QStringLiteral("optDarbBotri"), QStringLiteral("درب/ بطري"));
    both->setChecked(true);
    filters()->addWidget(optionGroup(this, QStringLiteral("    نوع كالا"), {bottles, caps, both}));
    dbcPeymankar = contractorLookup();
    addRow(QStringLiteral("پيمانكار :"), dbcPeymankar);
}

// The choice between referenced and unreferenced orders is not part of the filter; run reads it
// and passes it on separately.
OrderReportFilter frmRepDifDarbBotri_::Filter() const
{
    OrderReportFilter f = baseFilter();
    f.contractor = queryfilters::listedValue(dbcPeymankar);
    f.fromGoods = listedCode(dbcFKala);
    f.toGoods = listedCode(dbcTKala);
    return f;
}

reports::ReportWindow *frmRepDifDarbBotri_::run()
{
    if (!gMainConnection)
        return nullptr;
    // Done before Filter reads the boxes, so the screen shows the limits the report really uses. A
    // half-typed name becomes a blank box instead of looking like a limit that was applied.
    for (QComboBox *box : {dbcFKala, dbcTKala, dbcPeymankar})
        emptyUnlisted(box);
    // Read once and given to both the print layout and the query, so the two agree on which kind
    // of orders is shown.
    const bool unreferenced = optNoref->isChecked();
    return showContractorRecords(dsrDifDarbBotri(contractorReportContext(), unreferenced),
                                 capBottleDifferences(gMainConnection->db(), Filter(), unreferenced));
}

// ---- orders against receipts ----

frmRepSefaresh2_::frmRepSefaresh2_(QWidget *parent)
    : frmOrderReportDialog(
        {QStringLiteral("frmRepSefaresh2_"), QStringLiteral("گزارش سفارش و زمان بندي ارسال"), QString()}, parent)
{
    dbcPeymankar = contractorLookup();
    addRow(QStringLiteral("پيمانكار :"), dbcPeymankar);
    goodsRange(&dbcFKala, &dbcTKala, kBottlesAndCaps);
    addRow(QStringLiteral("از كالا"), dbcFKala);
    addRow(QStringLiteral("تا كالا"), dbcTKala);
}

OrderReportFilter frmRepSefaresh2_::Filter() const
{
    OrderReportFilter f = baseFilter();
    f.contractor = queryfilters::listedValue(dbcPeymankar);
    f.fromGoods = listedCode(dbcFKala);
    f.toGoods = listedCode(dbcTKala);
    return f;
}

reports::ReportWindow *frmRepSefaresh2_::run()
{
    // The connection is tested first, so without one the user is not asked about dates either.
    if (!gMainConnection || !datesGiven())
        return nullptr;
    // The filter is taken once, so the contractor checked below is the same one the records are
    // fetched for.
    const OrderReportFilter f = Filter();
    // This report requires a contractor. A name typed into the box that matches no entry is
    // refused like an empty box, because listedValue gives no valid value for it.
    if (!f.contractor.isValid()) {
        refuse(QStringLiteral("پيمانكار مشخص نشده!"));
        return nullptr;
    }
    return showContractorRecords(dsrSefareshResid2(contractorReportContext()),
                                 ordersAgainstReceipts(gMainConnection->db(), f));
}

// ---- daily orders ----

frmRepSefareshRoz_::frmRepSefareshRoz_(QWidget *parent)
    : frmOrderReportDialog({QStringLiteral("frmRepSefareshRoz_"), QStringLiteral("گزارش سفارشات روزانه"),
                            QStringLiteral("Html\\Re Sefaresh Roozaneh.htm")},
                           parent)
{
    goodsRange(&dbcFKala, &dbcTKala, kBottlesAndCaps);
    addRow(QStringLiteral("از كالا"), dbcFKala);
    addRow(QStringLiteral("تا كالا"), dbcTKala);
    // Bound to AnbarSN, so the box yields the warehouse's key, whereas the goods boxes yield a
    // code. The warehouse limit in the filter is therefore a key, not the AnbarCode the list is
    // sorted by.
    dbcAnbar = lookupBox(QStringLiteral("dbcAnbar"),
                         QStringLiteral("SELECT AnbarSN, AnbarCode, Dsc FROM vw_aAnbar ORDER BY AnbarCode"),
                         QStringLiteral("AnbarSN"), QStringLiteral("Dsc"));
    addRow(QStringLiteral("محل ارسال :"), dbcAnbar);
}

OrderReportFilter frmRepSefareshRoz_::Filter() const
{
    OrderReportFilter f = baseFilter();
    f.fromGoods = listedCode(dbcFKala);
    f.toGoods = listedCode(dbcTKala);
    // Taken as it comes from the list, without the whole-number conversion that listedCode applies
    // to the goods codes. With no warehouse chosen the value is invalid.
    f.warehouse = queryfilters::listedValue(dbcAnbar);
    return f;
}

reports::ReportWindow *frmRepSefareshRoz_::run()
{
    // Goods and warehouse are optional here, so run goes straight from the filter to the query
    // without refusing anything itself.
    const db::ReportQuery q = dailyOrdersQuery(Filter());
    return showContractorReport(dsrSefareshatRoz(contractorReportContext()), q.sql(), q.params());
}
