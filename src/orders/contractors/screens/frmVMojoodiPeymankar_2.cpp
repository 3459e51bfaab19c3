/*
 * Shows two linked lists: a contractor's performance per goods above, and the material structure
 * of the current product below. composeQuery builds the upper query and stores its period in
 * m_lastPeriod; when the current row changes, currentRowChanged combines that stored period with
 * keys from the row and refreshes ViewerDetail. That viewer signals GetGridProperties, which
 * formatDetailGrid answers by setting up the lower grid. takeOver lets the stock report preset the
 * contractor and the dates. Each list has its own column chooser.
 */
#include "orders/contractors/screens/frmVMojoodiPeymankar_2.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "orders/contractors/screens/frmContractorParts.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmVMojoodiPeymankar_2);

using namespace contractors;

namespace {

QueryScreenDesign performanceDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVMojoodiPeymankar_2");
    d.caption = QStringLiteral("گزارش موجودي پيمانکار - جزئيات عملکرد پيمانکار");
    d.dateCaption = QStringLiteral("تاريخ محاسبه");
    d.columnCaptions = performanceCaptions();
    d.hiddenColumns = performanceHidden();
    d.mergedColumns = {QStringLiteral("PeymankarSN"), QStringLiteral("PeymankarNo"), QStringLiteral("Sharh"),
                       QStringLiteral("TarafeSanadID"), QStringLiteral("TarafeSanadDsc")};
    // Its print would need columns this list does not have: not offered.
    d.printOffered = false;
    d.columnWidths = {{QStringLiteral("PeymankarNo"), 567},     {QStringLiteral("Sharh"), 1418},
                      {QStringLiteral("TarafeSanadDsc"), 1418}, {QStringLiteral("GorooheKalaCode"), 851},
                      {QStringLiteral("KalaCode"), 851},        {QStringLiteral("GKalaDsc"), 1701},
                      {QStringLiteral("KalaDsc"), 1985},        {QStringLiteral("Vahed"), 737}};
    // The figure columns share one width of 1247 twips, about 2.2 cm. Widths are held by column
    // name, so they do not depend on the order of the query's columns.
    for (const char *figure :
         {"SumMojoodi", "SumHavalehMavad", "SumHavalehBaziaftMahsool", "SumHavalehBaziaftMahsoolVazn",
          "SumHavalehBargashtMahsool", "SumHavalehBargashtMahsoolVazn", "SumResidMahsool", "SumResidMahsoolVazn",
          "SumBargashtMavad"})
        d.columnWidths.insert(QString::fromLatin1(figure), 1247);
    d.headerHeight = 737;
    d.wordWrap = true;
    return d;
}

} // namespace

frmVMojoodiPeymankar_2::frmVMojoodiPeymankar_2(QWidget *parent) : QueryScreen(performanceDesign(), parent)
{
    dbcFPeymankar = contractorBox(this, QStringLiteral("dbcFPeymankar"));
    auto *contractor = new QGroupBox(QStringLiteral("پيمانکار"), this);
    contractor->setObjectName(QStringLiteral("Frame1"));
    (new QHBoxLayout(contractor))->addWidget(dbcFPeymankar);
    filterPanel()->addWidget(contractor);

    // Fills in the four box pointers that the range frames below take, so it has to run first.
    reportparts::groupAndGoodsBoxes(this, &dbcFGkala, &dbcTGKala, &dbcFKala, &dbcTKala);
    auto *goods = reportparts::rangeFrame(this, QStringLiteral("کالا"), dbcFKala, dbcTKala);
    goods->setObjectName(QStringLiteral("fraKala"));
    filterPanel()->addWidget(goods);
    auto *groups = reportparts::rangeFrame(this, QStringLiteral("گروه کالا"), dbcFGkala, dbcTGKala);
    groups->setObjectName(QStringLiteral("Frame3"));
    filterPanel()->addWidget(groups);

    // The inherited button serves the upper list only; it is renamed to tell it apart from the
    // second button, which serves the structure list.
    cmdShowHideCols->setText(QStringLiteral("نمايش ستونها - عملكرد"));
    cmdShowHideColsDetail =
        screenparts::button(this, QStringLiteral("cmdShowHideColsDetail"), QStringLiteral("نمايش ستونها - ساختار"));
    addCommand(cmdShowHideColsDetail);
    connect(cmdShowHideColsDetail, &QPushButton::clicked, this, &frmVMojoodiPeymankar_2::cmdShowHideColsDetail_Click);

    // The structure list under the performance list.
    LblVasat = new QLabel(QStringLiteral("ساختار درب / بطري"), this);
    LblVasat->setObjectName(QStringLiteral("LblVasat"));
    // GridBox hands back PicG2 and PicN2, which are named below and later given to
    // ViewerDetail->Init, so it has to come before both.
    QWidget *structures = GridBox(this, &PicG2, nullptr, &PicN2);
    structures->layout()->setContentsMargins(0, 0, 0, 0);
    PicG2->setObjectName(QStringLiteral("PicG2"));
    PicN2->setObjectName(QStringLiteral("PicN2"));
    // Relies on the base constructor having already given the screen a vertical box layout; the
    // label and the lower list are appended beneath what it holds. The stretch of 1 lets the list,
    // not the label, take up spare height.
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    box->addWidget(LblVasat);
    box->addWidget(structures, 1);
    ViewerDetail = mdlTemplate::NewXViewer(gMainConnection, this);
    ViewerDetail->Init(PicG2, PicN2);
    // Connected before any row can ask for a structure, so the first refresh of the lower list is
    // formatted too.
    connect(ViewerDetail, &CXViewer::GetGridProperties, this, &frmVMojoodiPeymankar_2::formatDetailGrid);
}

PerformanceFilter frmVMojoodiPeymankar_2::Filter() const
{
    PerformanceFilter f;
    f.period.unit = gKelvandarSN;
    f.period.contractor = queryfilters::listedValue(dbcFPeymankar);
    f.period.from = FromDate();
    f.period.to = ToDate();
    // Reads the group and goods boxes together into the four limits of the filter; the period
    // above comes from the contractor box and the date fields.
    reportparts::readGoodsRanges(dbcFGkala, dbcTGKala, dbcFKala, dbcTKala, &f.fromGroup, &f.toGroup, &f.fromGoods,
                                 &f.toGoods);
    return f;
}

void frmVMojoodiPeymankar_2::takeOver(const QVariant &contractor, const QString &fromDateText,
                                      const QString &toDateText)
{
    // A contractor is selected only if the variant holds a key and the box lists it; indexOfValue
    // gives a negative number otherwise, and the box is then left alone. Group and goods ranges
    // are not touched, so a screen that was already open keeps them.
    if (Key::fromVariant(contractor)) {
        if (const int i = rowkit::ComboSearch::indexOfValue(dbcFPeymankar, contractor); i >= 0)
            dbcFPeymankar->setCurrentIndex(i);
    }
    // The dates travel as the text of the other screen's fields and go in through the date
    // controls, not straight into the line edits.
    FDateCtrl->SetText(fromDateText);
    TDateCtrl->SetText(toDateText);
}

std::optional<db::ReportQuery> frmVMojoodiPeymankar_2::composeQuery()
{
    if (!gMainConnection)
        return std::nullopt;
    const PerformanceFilter f = Filter();
    // Kept for currentRowChanged, so that the lower list covers the period of the rows on show
    // even if the filters are edited after the run.
    m_lastPeriod = f.period;
    return performanceQuery(gMainConnection->db(), f);
}

void frmVMojoodiPeymankar_2::currentRowChanged()
{
    rowkit::Grid *g = Viewer->Grid();
    // Rows below FixedRows are headings and carry no record. With no rows or no connection the
    // lower list is likewise left as it is.
    if (!gMainConnection || !Viewer->HasRows() || !g || g->Row() < g->FixedRows())
        return;
    const rowkit::Record row = Viewer->CurrentRecord();
    const bool structure = hasMaterialStructure(row.value(u"NoeKalaID"));
    // The contractor comes from the row, since a run without a chosen contractor can list several.
    // For goods without a material structure both keys are passed as invalid variants and the
    // query still runs, so the lower list does not go on showing the materials of the row visited
    // before.
    const db::ReportQuery q =
        structureQuery(gMainConnection->db(), m_lastPeriod, structure ? row.value(u"PeymankarSN") : QVariant(),
                       structure ? row.value(u"KalaID") : QVariant());
    ViewerDetail->SetSelect(q.sql(), q.params());
    ViewerDetail->Refresh();
}

QString frmVMojoodiPeymankar_2::detailChooserName() const
{
    // Loading the stored column choice and changing it both go through this name, so the two
    // always meet on the same key. The suffix keeps it apart from the screen's plain object name.
    return objectName() + QStringLiteral("_Detail");
}

void frmVMojoodiPeymankar_2::formatDetailGrid()
{
    rowkit::Grid *g = ViewerDetail->Grid();
    g->SetFormatString(structureCaptions().join(u'|'));
    screenparts::listGrid(g);
    g->SetBackColorFrozen(QColor(255, 224, 192));
    const QHash<QString, int> widths{
        {QStringLiteral("Noskheh"), 567},        {QStringLiteral("MavadGorooheKalaCode"), 851},
        {QStringLiteral("MavadKalaCode"), 851},  {QStringLiteral("Vazn"), 851},
        {QStringLiteral("MavadGKalaDsc"), 1701}, {QStringLiteral("MavadKalaDsc"), 1985},
        {QStringLiteral("Darsad"), 737},         {QStringLiteral("Taghrib"), 737},
        {QStringLiteral("MavadVahed"), 737}};
    // Named widths win; other material figures get the common 1247 twips, and a column found in
    // neither list keeps the width it has.
    for (int c = 0; c < g->Cols(); ++c)
        if (const QString key = g->ColKey(c); widths.contains(key))
            g->SetColWidth(c, widths.value(key));
        else if (materialFigureColumns().contains(key))
            g->SetColWidth(c, 1247);
    g->SetWordWrap(true);
    g->SetRowHeight(0, 567);
    // The stored choice is loaded first and the fixed hidden columns are applied after it, so a
    // saved setting cannot bring a key column back into view. Reversing the two would allow that.
    // A name the grid does not have gives a negative index and is skipped.
    frmShowHideCols::LoadColsSetting(g, detailChooserName());
    for (const QString &key : structureHidden())
        if (const int c = g->ColIndex(key); c >= 0)
            g->SetColHidden(c, true);
}

void frmVMojoodiPeymankar_2::cmdShowHideColsDetail_Click()
{
    frmShowHideCols::Choose(ViewerDetail->Grid(), detailChooserName(), this);
}

void frmVMojoodiPeymankar_2::closeEvent(QCloseEvent *event)
{
    // The filter boxes are unbound and the lower viewer is finished here, before the base class
    // handles the closing; ViewerDetail is created by this class, so this class has to end it.
    reportparts::unbind({dbcFPeymankar, dbcFKala, dbcTKala, dbcFGkala, dbcTGKala});
    if (ViewerDetail)
        ViewerDetail->Done();
    QueryScreen::closeEvent(event);
}
