/*
 * Builds the filter panel of the trust permit report and turns its state into a query. The
 * constructor makes the boxes and options; on a run, composeQuery reads them through Filter, notes
 * the layout in m_mode and sets captions, merged and hidden columns to suit before the filter goes
 * to trustPermitsQuery. The two layouts, per row and per goods, have different columns, so these
 * settings must change together.
 */
#include "permits/screens/frmVMojavezAmani.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmVMojavezAmani);

namespace {

// The captions go by position, so the empty entries between the bars hold places and must stay.
// The caption for issue numbers is added at the end, leaving the earlier positions unchanged.
QStringList captionsPerRow(bool issueNumbers)
{
    QStringList c =
        QStringLiteral(" |نوع مجوز| تاريخ مجوز| شماره مجوز|واحد| كد گروه | گروه|كد كالا|كالا | واحد | تعداد مجوز|"
                       "انبار|طرف سند|توضيحات مجوز|توضيحات رديف مجوز|||||||باز/بسته|مجموع حواله|تعداد حواله")
            .split(u'|');
    if (issueNumbers)
        c << QStringLiteral("شماره حواله هاي مقدار دار");
    return c;
}

QStringList captionsPerGoods()
{
    return QStringLiteral(
               " | كد گروه | گروه|كد كالا|كالا | واحد |مجموع تعداد مجوز|تعداد مجوز|||مجموع تعداد حواله|مجموع حواله")
        .split(u'|');
}

QueryScreenDesign permitDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVMojavezAmani");
    d.caption = QStringLiteral("گزارش مجوزهاي تحويل اماني");
    d.dateCaption = QStringLiteral("تاريخ مجوز");
    d.columnCaptions = captionsPerRow(false);
    d.mergedColumns = {QStringLiteral("Sharh"), QStringLiteral("MojavezDate"), QStringLiteral("MojavezNO"),
                       QStringLiteral("Depname")};
    d.closesOnEscape = true;
    return d;
}

QComboBox *lookup(QWidget *parent, const QString &name, const QString &sql, const QString &bound)
{
    return reportparts::rangeBox(parent, name, sql, bound, QStringLiteral("Dsc"));
}

// Adding the widget to the layout makes it a child of the frame, so it is then destroyed with the
// frame and no longer directly with the parent it was created on.
QGroupBox *framed(QWidget *parent, const QString &caption, QWidget *w)
{
    auto *frame = new QGroupBox(caption, parent);
    (new QHBoxLayout(frame))->addWidget(w);
    return frame;
}

} // namespace

frmVMojavezAmani::frmVMojavezAmani(QWidget *parent) : QueryScreen(permitDesign(), parent)
{
    using namespace reportparts;
    txtFShomareh = new QLineEdit(this);
    txtFShomareh->setObjectName(QStringLiteral("txtFShomareh"));
    txtTShomareh = new QLineEdit(this);
    txtTShomareh->setObjectName(QStringLiteral("txtTShomareh"));
    // The pairing is made once in each direction, so each of the two boxes has the other as its
    // partner.
    queryfilters::pairNumbers(txtFShomareh, txtTShomareh);
    queryfilters::pairNumbers(txtTShomareh, txtFShomareh);
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("شماره مجوز"), txtFShomareh, txtTShomareh));

    const RowOptions options = rowOptions(this, filterPanel(), QStringLiteral("مجوزها"), QStringLiteral("مجوزهاي باز"),
                                          QStringLiteral("کليه مجوزها"));
    optOpenDarkhast = options.open;
    optAllDarkhast = options.all;
    optTafkik = options.byDate;
    optSarjam = options.summed;

    dbcTarafeSanad = lookup(
        this, QStringLiteral("dbcTarafeSanad"),
        QStringLiteral("SELECT TarafeSanadSN, TarafeSanadCode, Dsc FROM vw_aTarafeSanad ORDER BY TarafeSanadCode"),
        QStringLiteral("TarafeSanadSN"));
    dbcAnbar = lookup(this, QStringLiteral("dbcAnbar"),
                      QStringLiteral("SELECT AnbarSN, AnbarCode, Dsc FROM vw_aAnbar ORDER BY AnbarCode"),
                      QStringLiteral("AnbarSN"));
    auto *parties = new QVBoxLayout;
    parties->addWidget(framed(this, QStringLiteral("شركت تحويل گيرنده"), dbcTarafeSanad));
    parties->addWidget(framed(this, QStringLiteral("انبار فرستنده"), dbcAnbar));
    filterPanel()->addLayout(parties);

    // Creates the four boxes and fills the members through the pointers, so it must run before the
    // two frames below use them.
    groupAndGoodsBoxes(this, &dbcFGKala, &dbcTGKala, &dbcFKala, &dbcTKala);
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("گروه كالا"), dbcFGKala, dbcTGKala));
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("كالا"), dbcFKala, dbcTKala));

    chkHavalehNo = new QCheckBox(QStringLiteral("نمايش شماره حواله"), this);
    chkHavalehNo->setObjectName(QStringLiteral("chkHavalehNo"));
    filterPanel()->addWidget(chkHavalehNo);
}

QString frmVMojavezAmani::chooserName() const
{
    // The layout number is part of the name, so the two layouts have separate names: after a
    // summed run it ends in 1, otherwise in 0. It follows the last run, not the option now ticked.
    return QStringLiteral("frmVMojavezAmani\\") + QString::number(m_mode);
}

permits::TrustPermitsFilter frmVMojavezAmani::Filter() const
{
    permits::TrustPermitsFilter f;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.fromNo = txtFShomareh->text().trimmed();
    f.toNo = txtTShomareh->text().trimmed();
    f.party = queryfilters::listedValue(dbcTarafeSanad);
    f.warehouse = queryfilters::listedValue(dbcAnbar);
    reportparts::readGoodsRanges(dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, &f.fromGroup, &f.toGroup, &f.fromGoods,
                                 &f.toGoods);
    // Only one button of each option pair is read: openOnly false stands for all permits, and
    // summed false for the row by row layout.
    f.openOnly = optOpenDarkhast->isChecked();
    f.summed = optSarjam->isChecked();
    f.issueNumbers = chkHavalehNo->isChecked();
    return f;
}

std::optional<db::ReportQuery> frmVMojavezAmani::composeQuery()
{
    // Without a connection no query is returned, and the layout of the last run stays as it was.
    if (!gMainConnection)
        return std::nullopt;
    const permits::TrustPermitsFilter f = Filter();
    m_mode = f.summed ? 1 : 0;
    // The summed layout ignores the issue number option, because its captions have no place for
    // that column.
    setColumnCaptions(f.summed ? captionsPerGoods() : captionsPerRow(f.issueNumbers));
    // Both settings are made on every run, so going back from the summed layout restores the
    // merged columns and clears the hidden ones.
    setMergedColumns(f.summed ? QStringList() : permitDesign().mergedColumns);
    setHiddenColumns(f.summed ? QStringList{QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
                                            QStringLiteral("GorooheKalaCode")}
                              : QStringList());
    return permits::trustPermitsQuery(gMainConnection->db(), f);
}

void frmVMojavezAmani::closeEvent(QCloseEvent *event)
{
    // The boxes are released from their lists before the base class handles the closing.
    reportparts::unbind({dbcTarafeSanad, dbcAnbar, dbcFGKala, dbcTGKala, dbcFKala, dbcTKala});
    QueryScreen::closeEvent(event);
}
