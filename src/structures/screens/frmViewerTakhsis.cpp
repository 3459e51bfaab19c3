/*
 * Builds the filter panel, query, captions and colours of four allocation reports, all chosen by
 * m_report. The constructor creates only the boxes a report needs and leaves the other pointers
 * null, so shared methods test them or depend on the report kind. On a run, composeQuery reads the
 * filters, sets the captions and returns the query; for the two material reports it first fills a
 * table of the screen's own. refreshSources fills that table again for the last period, and
 * closeEvent drops it.
 */
#include "structures/screens/frmViewerTakhsis.h"

#include "db/Database.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "structures/MouldAllocation.h"
#include "structures/screens/frmTakhsisGhaleb.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using namespace structures::allocation;

namespace {

// A free function of the report alone, because the base class needs the design before m_report or
// a widget exists. The print command is offered on all four reports, but prints is true only for
// Need.
QueryScreenDesign designOf(frmViewerTakhsis::Report report)
{
    QueryScreenDesign d;
    d.dateRange = false;
    d.printOffered = true;
    d.prints = false;
    switch (report) {
    case frmViewerTakhsis::Report::PlanNeed:
        d.formName = QStringLiteral("frmViewercmdBarAvard");
        d.caption = QStringLiteral("مقايسه نياز برنامه با ظرفيت قابل اجرا");
        d.hiddenColumns = {QStringLiteral("KalaSN")};
        break;
    case frmViewerTakhsis::Report::MouldCapacity:
        d.formName = QStringLiteral("frmViewercmdZarfiatGhaleb");
        d.caption = QStringLiteral("ظرفيت قالب");
        d.hiddenColumns = {QStringLiteral("GhalebSN")};
        break;
    case frmViewerTakhsis::Report::MaterialNeed:
    case frmViewerTakhsis::Report::Need:
        d.formName = report == frmViewerTakhsis::Report::Need ? QStringLiteral("frmViewerNiaz")
                                                              : QStringLiteral("frmViewercmdNiazMavad");
        d.caption = report == frmViewerTakhsis::Report::Need ? QStringLiteral("گزارش نياز مواد اوليه")
                                                             : QStringLiteral("محاسبه نياز مواد");
        d.prints = report == frmViewerTakhsis::Report::Need;
        // Both material reports share this list of hidden columns, and captions() keeps empty
        // places near the end of the goods lists for such columns.
        d.hiddenColumns = {QStringLiteral("NoeKalaID"), QStringLiteral("KalaSN"),
                           QStringLiteral("SakhtarSN"), QStringLiteral("SakhtarHaSN"),
                           QStringLiteral("Taghrib"),   QStringLiteral("TaghribNiazMavad"),
                           QStringLiteral("Noskheh"),   QStringLiteral("AvaliehKalaID")};
        break;
    }
    return d;
}

QComboBox *box(QWidget *parent, const QString &name, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // Text typed into an editable box is not added to its list. This matters for the ranges, where
    // a text counts only when it is a code of the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QRadioButton *option(QWidget *parent, QLayout *layout, const QString &name, const QString &caption)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    layout->addWidget(o);
    return o;
}

// Two range boxes in a frame.
QGroupBox *rangeFrame(QWidget *parent, const QString &title, const QString &fromCaption, const QString &toCaption,
                      QComboBox **from, QComboBox **to, const QString &names)
{
    // The suffix completes the object names: "Kala" gives dbcFKala and dbcTKala. The boxes go back
    // through from and to, while the frame owns them as their parent.
    auto *frame = new QGroupBox(title, parent);
    auto *l = new QGridLayout(frame);
    *from = box(frame, QStringLiteral("dbcF") + names, true);
    *to = box(frame, QStringLiteral("dbcT") + names, true);
    l->addWidget(new QLabel(fromCaption, frame), 0, 0);
    l->addWidget(*from, 0, 1);
    l->addWidget(new QLabel(toCaption, frame), 1, 0);
    l->addWidget(*to, 1, 1);
    return frame;
}

// Fills both boxes of a range from one query, which must return the columns Code and Dsc. The code
// becomes the item's text and the description its tooltip.
void fillCodes(QComboBox *from, QComboBox *to, const QString &sql)
{
    const db::RecordSet rs = gMainConnection->db().query(sql);
    for (QComboBox *c : {from, to}) {
        c->clear();
        for (int i = 0; i < rs.rowCount(); ++i) {
            c->addItem(rs.text(i, u"Code"));
            c->setItemData(i, rs.text(i, u"Dsc"), Qt::ToolTipRole);
        }
        // Qt selects the first item added to an empty box. Clearing the index and the text leaves
        // the range open until the user picks a code.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

} // namespace

// The calculation screen may be null, as it is for the need report; the screen then keeps its own
// starting choices. Otherwise the choices are copied once, here, and later changes on either
// screen do not reach the other.
frmViewerTakhsis::frmViewerTakhsis(Report report, frmTakhsisGhaleb *calculation, QWidget *parent)
    : QueryScreen(designOf(report), parent), m_report(report)
{
    auto *periodLayout = new QGridLayout;
    cmbSal = box(this, QStringLiteral("cmbSal"), false);
    cmbMah = box(this, QStringLiteral("cmbMah"), false);
    cmbToMah = box(this, QStringLiteral("cmbToMah"), false);
    periodLayout->addWidget(new QLabel(QStringLiteral("سال :"), this), 0, 0);
    periodLayout->addWidget(cmbSal, 0, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("از ماه :"), this), 1, 0);
    periodLayout->addWidget(cmbMah, 1, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("تا ماه :"), this), 2, 0);
    periodLayout->addWidget(cmbToMah, 2, 1);
    filterPanel()->addLayout(periodLayout);
    // The lists must be filled before the calculation screen's choices are copied below, since
    // those are copied by index.
    fillPeriodLists(cmbSal, cmbMah, cmbToMah);

    // Radio buttons exclude each other within one parent. Each group therefore has its own frame,
    // so that choosing a split does not clear the report kind or the goods kind.
    auto *fraSplit = new QGroupBox(QStringLiteral("نوع تفكيك"), this);
    auto *splitLayout = new QVBoxLayout(fraSplit);
    optMah = option(fraSplit, splitLayout, QStringLiteral("optMah"), QStringLiteral("به تفكيك ماه"));
    optSarjam = option(fraSplit, splitLayout, QStringLiteral("optSarjam"), QStringLiteral("سرجمع از ماه تا ماه"));
    optMah->setChecked(true);
    filterPanel()->addWidget(fraSplit);

    if (materialScreen()) {
        // Only the material screens get a table name. An empty name later tells closeEvent that
        // there is nothing to drop.
        m_materialTable = newMaterialTable();
        auto *fraReport = new QGroupBox(QStringLiteral("نوع گزارش"), this);
        auto *l = new QVBoxLayout(fraReport);
        optSakhtar = option(fraReport, l, QStringLiteral("optSakhtar"), QStringLiteral("درب/بطري با ساختار"));
        optMavad = option(fraReport, l, QStringLiteral("optMavad"), QStringLiteral("مواد اوليه"));
        optSakhtar->setChecked(true);
        filterPanel()->addWidget(fraReport);
    }
    // The mould screen has no kind buttons. Its optBotri stays null, which goodsKind() reads as
    // Both, and its range boxes list moulds instead of goods.
    if (report != Report::MouldCapacity) {
        auto *fraKind = new QGroupBox(QStringLiteral("نوع كالا"), this);
        auto *l = new QVBoxLayout(fraKind);
        optBotri = option(fraKind, l, QStringLiteral("optBotri"), QStringLiteral("بطري"));
        optdarb = option(fraKind, l, QStringLiteral("optdarb"), QStringLiteral("درب"));
        optDarbBotri = option(fraKind, l, QStringLiteral("optDarbBotri"), QStringLiteral("درب/بطري"));
        optDarbBotri->setChecked(true);
        filterPanel()->addWidget(fraKind);
        filterPanel()->addWidget(rangeFrame(this, QStringLiteral("درب/بطري"), QStringLiteral("از كالا"),
                                            QStringLiteral("تا كالا"), &dbcFrom, &dbcTo, QStringLiteral("Kala")));
        // clicked comes only from the user, so the setChecked calls further down do not rebind the
        // boxes. The constructor calls bindRange itself, once, when the kind is settled.
        for (QRadioButton *o : {optBotri, optdarb, optDarbBotri})
            connect(o, &QRadioButton::clicked, this, &frmViewerTakhsis::bindRange);
    } else {
        filterPanel()->addWidget(rangeFrame(this, QStringLiteral("قالب"), QStringLiteral("از قالب"),
                                            QStringLiteral("تا قالب"), &dbcFrom, &dbcTo, QStringLiteral("Ghaleb")));
    }
    if (materialScreen()) {
        filterPanel()->addWidget(rangeFrame(this, QStringLiteral("محل مصرف كالا در درب/بطري"),
                                            QStringLiteral("از كالا"), QStringLiteral("تا كالا"), &dbcFMavad,
                                            &dbcTMavad, QStringLiteral("Mavad")));
        // Only goods used as a material in some structure line are offered, not the whole goods
        // list.
        fillCodes(dbcFMavad, dbcTMavad,
                  QStringLiteral("SELECT CAST(KalaCode AS VARCHAR(30)) AS Code, Dsc FROM vw_aKala WHERE KalaSN IN"
                                 " (SELECT DISTINCT AvaliehKalaID FROM tSakhtarHa) ORDER BY KalaCode"));
        // The goods range serves the goods with their structure only.
        for (QRadioButton *o : {optSakhtar, optMavad})
            connect(o, &QRadioButton::toggled, this, [this] {
                // A change of choice signals from both buttons, so this runs twice. Reading
                // optSakhtar rather than the signal's argument makes both runs agree. Switching to
                // materials empties and disables the goods range; switching back enables it but
                // does not restore the codes.
                const bool goods = optSakhtar->isChecked();
                for (QComboBox *c : {dbcFrom, dbcTo}) {
                    if (!goods)
                        c->setEditText(QString());
                    c->setEnabled(goods);
                }
            });
    }
    filterPanel()->addStretch(1);
    // The two material boxes are null on the plan and mould screens, hence the test.
    for (QComboBox *c : {dbcFrom, dbcTo, dbcFMavad, dbcTMavad})
        if (c)
            c->installEventFilter(this);

    // The calculation screen's choices at loading.
    if (calculation) {
        // An index means the same year or month on both screens only while both fill their lists
        // through fillPeriodLists.
        cmbSal->setCurrentIndex(calculation->cmbSal->currentIndex());
        cmbMah->setCurrentIndex(calculation->cmbMah->currentIndex());
        cmbToMah->setCurrentIndex(calculation->cmbToMah->currentIndex());
    }
    if (report != Report::MouldCapacity) {
        if (calculation) {
            // Unchecking the checked button of an exclusive group has no effect, so the button
            // that is set to true decides the result, whatever the order of these three lines.
            optBotri->setChecked(calculation->optBotri->isChecked());
            optdarb->setChecked(calculation->optdarb->isChecked());
            optDarbBotri->setChecked(calculation->optDarbBotri->isChecked());
        }
        // Rebinding empties the range boxes. The kind must be set before it and the copied codes
        // after it, or the codes would be lost.
        bindRange();
        if (calculation) {
            dbcFrom->setEditText(calculation->dbcFKala->currentText());
            dbcTo->setEditText(calculation->dbcTKala->currentText());
        }
    } else {
        // Moulds by the number and description the results show them by.
        fillCodes(dbcFrom, dbcTo,
                  QStringLiteral("SELECT CAST(ShownNo AS VARCHAR(20)) AS Code, CAST(ShownNo AS VARCHAR(20)) || ' - ' ||"
                                 " ShownSharh AS Dsc FROM (SELECT %1 AS ShownNo, %2 AS ShownSharh FROM tGhaleb mould"
                                 " LEFT JOIN vw_aKala goods ON goods.KalaSN = mould.KalaID) m"
                                 " WHERE ShownNo IS NOT NULL ORDER BY ShownNo")
                      .arg(mouldNumberSql(), mouldDescriptionSql()));
    }
}

// optBotri stands for the whole group: the three buttons are created together or not at all. The
// third button needs no test, because it is what remains when the other two are unchecked.
GoodsKind frmViewerTakhsis::goodsKind() const
{
    if (!optBotri)
        return GoodsKind::Both;
    return optBotri->isChecked() ? GoodsKind::Bottle : optdarb->isChecked() ? GoodsKind::Cap : GoodsKind::Both;
}

void frmViewerTakhsis::bindRange()
{
    bindGoodsBoxes(dbcFrom, dbcTo, goodsKind());
}

// Gives the captions as one text cut at each "|", so a caption's place in the text is its place in
// the list. A leading "|" yields an empty first entry, and empty entries must stay or every later
// caption moves. Summed lists have their own texts because they show no month.
QStringList frmViewerTakhsis::captions() const
{
    const bool perMonth = optMah->isChecked();
    QString text;
    switch (m_report) {
    case Report::PlanNeed:
        text = perMonth
            ? QStringLiteral(
                " |سال| ماه || كد كالا |شرح كالا| نياز |واحد| ظرفيت قابل اجرا توسط قالب|کسري ظرفيت قالب نسبت به نياز")
            : QStringLiteral(
                " |سال| | كد كالا |شرح كالا| نياز |واحد| ظرفيت قابل اجرا توسط قالب| کسري ظرفيت قالب نسبت به نياز ");
        break;
    case Report::MouldCapacity:
        text = perMonth
            ? QStringLiteral(
                " |سال| ماه || شماره قالب |شرح قالب| ظرفيت اسمي قالب | سهم توليد قالب از نياز| مازاد ظرفيت قالب نسبت به نياز")
            : QStringLiteral(
                " |سال| | شماره قالب |شرح قالب| ظرفيت قالب | سهم توليد قالب از نياز| مازاد ظرفيت قالب نسبت به نياز");
        break;
    case Report::Need:
        if (optSakhtar->isChecked()) {
            text = perMonth
                ? QStringLiteral(
                    "|سال| ماه | كد كالا |شرح كالا| نياز |نسخه كالا|وزن | تقريب|كد مواد|شرح مواد |درصد|نياز مواد|تقريب نياز||||||موجودي كالا|موجودي مواد")
                : QStringLiteral(
                    "|سال| كد كالا |شرح كالا|جمع نياز |نسخه كالا|وزن | تقريب|كد مواد|شرح مواد |درصد|جمع نياز مواد|جمع تقريب نياز||||||موجودي كالا|موجودي مواد");
            break;
        }
        // Reached only with optSakhtar unchecked. The materials list has the same captions on both
        // material reports, so Need continues into the last branch of the next case.
        [[fallthrough]];
    case Report::MaterialNeed:
        if (optSakhtar->isChecked())
            text = perMonth
                ? QStringLiteral(
                    "|سال| ماه | كد كالا |شرح كالا| نياز |تخصيص كالا|نسخه كالا|وزن | تقريب|كد مواد|شرح مواد |درصد|نياز مواد|تقريب نياز||||| ")
                : QStringLiteral(
                    "|سال| كد كالا |شرح كالا|جمع نياز |جمع تخصيص كالا|نسخه كالا|وزن | تقريب|كد مواد|شرح مواد |درصد|جمع نياز مواد|جمع تقريب نياز||||| ");
        else
            text = perMonth ? QStringLiteral("|سال| ماه | كد مواد |شرح مواد| نياز مواد | تقريب نياز مواد | ")
                            : QStringLiteral("|سال| كد مواد |شرح مواد| جمع نياز مواد | جمع تقريب نياز مواد | ");
        break;
    }
    return text.split(u'|');
}

// Reads the filters at the moment of the run. The plan and mould reports return straight from the
// switch; the material reports go on below it, where the report kind and material boxes are known
// to exist.
std::optional<db::ReportQuery> frmViewerTakhsis::composeQuery()
{
    const Period period{cmbSal->currentText().toInt(), monthNumber(cmbMah->currentText()),
                        monthNumber(cmbToMah->currentText())};
    const Split split = optMah->isChecked() ? Split::PerMonth : Split::Summed;
    // The captions depend on the split and report kind chosen now, so they are set again on each
    // run.
    setColumnCaptions(captions());
    switch (m_report) {
    case Report::PlanNeed: return planNeedQuery(split, period, goodsKind(), codeRangeOf(dbcFrom, dbcTo));
    case Report::MouldCapacity: return mouldCapacityQuery(split, period, codeRangeOf(dbcFrom, dbcTo));
    case Report::MaterialNeed:
    case Report::Need: break;
    }
    // The materials list takes an empty goods range even if the boxes hold something; the goods
    // kind still applies.
    const CodeRange goods = optSakhtar->isChecked() ? codeRangeOf(dbcFrom, dbcTo) : CodeRange{};
    const CodeRange materials = codeRangeOf(dbcFMavad, dbcTMavad);
    // Both queries below are given m_materialTable, so it is filled for this period first. When
    // that fails, the message has already gone to refuse() and no query is returned.
    if (!fillMaterial(period))
        return std::nullopt;
    if (m_report == Report::Need)
        return needReportQuery(gMainConnection->db(), m_materialTable, materialMode(), period, goodsKind(), goods,
                               materials, Date_Module::TodayShamsi(QStringLiteral("LONG")));
    return materialNeedQuery(m_materialTable, materialMode(), period, goodsKind(), goods, materials);
}

// The one difference in how the two material reports fill their table: Need takes the plan's
// quantities, MaterialNeed the allocated ones.
PlanSource frmViewerTakhsis::source() const
{
    return m_report == Report::Need ? PlanSource::ProductionPlan : PlanSource::Allocated;
}

bool frmViewerTakhsis::fillMaterial(const Period &period)
{
    try {
        fillMaterialNeed(gMainConnection->db(), m_materialTable, period, source());
    } catch (const db::DbError &e) {
        refuse(e.message());
        return false;
    }
    // Set only after a successful fill. After an error m_filled keeps the earlier period, or stays
    // empty if there was none.
    m_filled = period;
    return true;
}

// Returns true at once on a screen without a material table, or when no fill has succeeded yet.
// Otherwise it fills again for the period last filled, not the one now in the boxes, so the list
// on show keeps its period while its figures are renewed.
bool frmViewerTakhsis::refreshSources()
{
    return !materialScreen() || !m_filled || fillMaterial(*m_filled);
}

// The table is dropped while the connection is still there. A database error is swallowed, so it
// cannot keep the base class from handling the close.
void frmViewerTakhsis::closeEvent(QCloseEvent *event)
{
    if (!m_materialTable.isEmpty() && gMainConnection) {
        try {
            dropMaterialTable(gMainConnection->db(), m_materialTable);
        } catch (const db::DbError &) {
            // A lost connection took its scratch tables with it.
        }
    }
    QueryScreen::closeEvent(event);
}

// Combines two choices into four modes: optSakhtar picks goods or materials, optMah per month or
// summed. With optSakhtar and optSarjam checked, for example, the result is GoodsSummed.
MaterialMode frmViewerTakhsis::materialMode() const
{
    const bool perMonth = optMah->isChecked();
    if (optSakhtar && optSakhtar->isChecked())
        return perMonth ? MaterialMode::GoodsPerMonth : MaterialMode::GoodsSummed;
    return perMonth ? MaterialMode::MaterialPerMonth : MaterialMode::MaterialSummed;
}

// The figures' columns coloured as their rows are painted, so that no row
// is read for it.
void frmViewerTakhsis::formatGridMore(rowkit::Grid *g)
{
    // Colours belong to column positions, which change with the list. In the monthly captions of
    // MaterialNeed the material need is at place 13 with goods and at place 5 without, counting
    // from 0. Without this reset an old colour could stay on a different column.
    for (int c = 0; c < g->Cols(); ++c)
        g->SetColForeColor(c, QColor());
    const QColor red(255, 0, 0), blue(0, 0, 255), purple(192, 0, 192), green(0, 192, 0);
    QList<std::pair<QString, QColor>> colours;
    switch (m_report) {
    case Report::PlanNeed:
        colours = {{QStringLiteral("Niaz"), red},
                   {QStringLiteral("TakhsisKala"), blue},
                   {QStringLiteral("DiffTakhsis"), purple}};
        break;
    case Report::MouldCapacity:
        colours = {{QStringLiteral("ZarfiatGhaleb"), red},
                   {QStringLiteral("TakhsisGhaleb"), blue},
                   {QStringLiteral("DiffTakhsisGhaleb"), green}};
        break;
    case Report::MaterialNeed:
    case Report::Need: colours = {{QStringLiteral("Niaz"), red}, {QStringLiteral("NiazMavad"), blue}}; break;
    }
    // A negative index means the list on show lacks the column, and its colour is skipped. One
    // colour table can thus serve both the goods and the materials lists.
    for (const auto &[column, colour] : colours)
        if (const int c = g->ColIndex(column); c >= 0)
            g->SetColForeColor(c, colour);
}

bool frmViewerTakhsis::eventFilter(QObject *watched, QEvent *event)
{
    // A range box entered empty takes its partner's code.
    if (event->type() == QEvent::FocusIn) {
        // Each range is tried as a pair, and a pair the screen lacks is skipped by its null first
        // box. With "120" in the from box, entering an empty to box writes "120" there, giving a
        // range of one code. It works in both directions, and nothing happens when both are empty.
        for (const auto &[a, b] : {std::pair{dbcFrom, dbcTo}, std::pair{dbcFMavad, dbcTMavad}}) {
            if (!a || (watched != a && watched != b))
                continue;
            QComboBox *self = watched == a ? a : b, *partner = watched == a ? b : a;
            if (self->currentText().trimmed().isEmpty() && !partner->currentText().trimmed().isEmpty())
                self->setEditText(partner->currentText());
        }
    }
    return QueryScreen::eventFilter(watched, event);
}
