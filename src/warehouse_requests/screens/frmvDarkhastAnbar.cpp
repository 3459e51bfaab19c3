/*
 * Supplies what one report adds to the general QueryScreen: a design, filter controls, a query and
 * some colouring. anbarDesign gives the base its fixed texts and the constructor puts the controls
 * on the base's filter panel. composeQuery has Filter read those controls and builds the query for
 * the connected database, or gives none when Filter refuses. closeEvent releases the group and
 * goods boxes before the base closes.
 */
#include "warehouse_requests/screens/frmvDarkhastAnbar.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "requests/UnitKinds.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

KEL_REGISTER_SCREEN(frmvDarkhastAnbar);

namespace {

QueryScreenDesign anbarDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmvDarkhastAnbar");
    d.helpPage = QStringLiteral("Html\\Re Darkhast az Anbar.htm");
    d.dateCaption = QStringLiteral("تاريخ درخواست");
    // Captions go by position: the leading bar makes the first one empty, and the run of bars near
    // the end leaves blank captions for the columns in between. Adding or removing a bar shifts
    // each caption after it.
    d.columnCaptions =
        QStringLiteral("|نوع درخواست|تاريخ درخواست|شماره درخواست|وضعيت تحويل|واحد|كدگروه|گروه|كدكالا|كالا|"
                       "واحد|تعداد درخواستي|توضيحات درخواست|توضيحات رديف درخواست|||||||||تعداد تصويبي|"
                       "وضعيت رديف")
            .split(u'|');
    d.mergedColumns = {QStringLiteral("Sharh"), QStringLiteral("DarkhastDate"), QStringLiteral("DarkhastNO"),
                       QStringLiteral("Tahvil"), QStringLiteral("Depname")};
    d.chooserName = QStringLiteral("frmvDarkhastAnbar\\0");
    return d;
}

} // namespace

frmvDarkhastAnbar::frmvDarkhastAnbar(QWidget *parent) : QueryScreen(anbarDesign(), parent)
{
    using namespace reportparts;
    // The list offers just the kinds of the current unit, the same unit that Filter puts in the
    // query.
    const db::stock::Fragment unitKinds = requests::unitKinds(gKelvandarSN);
    lstAnbar = kindsList(this, unitKinds.text, unitKinds.params);
    auto *kinds = new QVBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("انتخاب نوع درخواست"), this));
    kinds->addWidget(lstAnbar);
    filterPanel()->addLayout(kinds);

    numberBoxes(this, &txtFShomareh, &txtTShomareh);
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("شماره درخواست"), txtFShomareh, txtTShomareh));
    groupAndGoodsBoxes(this, &dbcFGKala, &dbcTGKala, &dbcFKala, &dbcTKala);
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("گروه كالا"), dbcFGKala, dbcTGKala));
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral("كالا"), dbcFKala, dbcTKala));

    txtKalaDsc = new QLineEdit(this);
    txtKalaDsc->setObjectName(QStringLiteral("txtKalaDsc"));
    auto *name = new QGroupBox(QStringLiteral("شرح كالا"), this);
    (new QHBoxLayout(name))->addWidget(txtKalaDsc);
    filterPanel()->addWidget(name);
}

// The number boxes are read first, and a bad one ends the work before the other controls are
// looked at. The unit comes from the global, not from a control, so the user cannot choose another
// here.
std::optional<warehouse_requests::WarehouseRequestsFilter> frmvDarkhastAnbar::Filter() const
{
    warehouse_requests::WarehouseRequestsFilter f;
    if (!reportparts::requestNumbers(txtFShomareh, txtTShomareh, &f.fromNo, &f.toNo))
        return std::nullopt;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.kinds = queryfilters::selectedKeys(lstAnbar);
    reportparts::readGoodsRanges(dbcFGKala, dbcTGKala, dbcFKala, dbcTKala, &f.fromGroup, &f.toGroup, &f.fromGoods,
                                 &f.toGoods);
    f.goodsName = txtKalaDsc->text();
    return f;
}

// Filter runs before the connection is tested, so a wrong number is told even without a
// connection. Both cases end in nullopt.
std::optional<db::ReportQuery> frmvDarkhastAnbar::composeQuery()
{
    const std::optional<warehouse_requests::WarehouseRequestsFilter> f = Filter();
    if (!f || !gMainConnection)
        return std::nullopt;
    return warehouse_requests::warehouseRequestsQuery(gMainConnection->db(), *f);
}

// A column the grid does not have gives a negative index and is passed over; index 0 is a valid
// column.
void frmvDarkhastAnbar::formatGridMore(rowkit::Grid *g)
{
    // Requested quantities red, approved ones green.
    for (const auto &[column, colour] : {std::pair{QStringLiteral("DarkhastTedad"), QColor(255, 0, 0)},
                                         std::pair{QStringLiteral("TedadTasvib"), QColor(0, 192, 0)}})
        if (const int c = g->ColIndex(column); c >= 0)
            g->SetColForeColor(c, colour);
}

// Unbinds the four boxes that groupAndGoodsBoxes made while they still exist, ahead of the base
// class's close.
void frmvDarkhastAnbar::closeEvent(QCloseEvent *event)
{
    reportparts::unbind({dbcFGKala, dbcTGKala, dbcFKala, dbcTKala});
    QueryScreen::closeEvent(event);
}
