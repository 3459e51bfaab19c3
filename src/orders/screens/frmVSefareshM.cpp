/*
 * Lays out a report's filter controls, fills them from the database and turns their state into a
 * query. The constructor gives the base class a fixed design, adds its boxes to the filter panel
 * and loads the lists, those of contractors and master orders limited to the current unit.
 * composeQuery later reads the same controls into a StagedOrdersFilter, from which
 * orders::stagedOrdersQuery makes the query. The widgets carry the choices between the two, so the
 * key column a list is bound with decides what the filter receives.
 */
#include "orders/screens/frmVSefareshM.h"

#include "framework/Globals.h"
#include "orders/StagedOrdersReport.h"
#include "platform/rowkit/Connection.h"
#include "shell/QueryFilters.h"
#include "shell/ScreenRegistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QueryScreenDesign reportDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmVSefareshM");
    d.caption = QStringLiteral("گزارش سفارشات طبق سفارش مرحله دار");
    d.helpPage = QStringLiteral("Html\\Re Sefareshat Marhaledar.htm");
    d.dateCaption = QStringLiteral("تاريخ سفارش");
    // The leading bar makes the first entry of the split an empty string, so twelve captions give
    // a list of thirteen; dropping it would shift each caption one place.
    d.columnCaptions = QStringLiteral("|شماره سفارش|تاريخ سفارش|پيمانكار|نام مامور خريد|طبق سفارش مرحله دار|مرحله سفارش"
                                      "|كد كالا|شرح كالا|تعداد|واحد|نوع عمليات|مجموع فاكتور شده")
                           .split(u'|');
    d.hiddenColumns = {QStringLiteral("SefareshSN"), QStringLiteral("PeymankarID"), QStringLiteral("MarjaSefareshID"),
                       QStringLiteral("MarahelSefareshID"), QStringLiteral("KalaID")};
    d.chooserName = QStringLiteral("frmVSefareshM\\0");
    d.printOffered = true;
    d.prints = false;
    return d;
}

// Editable, so the text can be something that is not in the list; composeQuery has to allow for
// that.
QComboBox *combo(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    return c;
}

// Adding a widget to the layout makes the box its parent, so controls created as children of the
// form end up owned by their group box.
QGroupBox *group(const QString &title, QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return box;
}

} // namespace

frmVSefareshM::frmVSefareshM(QWidget *parent) : QueryScreen(reportDesign(), parent)
{
    lstAnbar = new QListWidget(this);
    lstAnbar->setObjectName(QStringLiteral("lstAnbar"));
    dbcFKala = combo(QStringLiteral("dbcFKala"), this);
    dbcTKala = combo(QStringLiteral("dbcTKala"), this);
    dbcFPeymankar = combo(QStringLiteral("dbcFPeymankar"), this);
    dbcSefareshMNo = combo(QStringLiteral("dbcSefareshMNo"), this);
    optAll = new QRadioButton(QStringLiteral("تمام سفارشات"), this);
    optAll->setObjectName(QStringLiteral("optAll"));
    optOpen = new QRadioButton(QStringLiteral("سفارشات فاكتور نشده"), this);
    optOpen->setObjectName(QStringLiteral("optOpen"));
    optAll->setChecked(true);

    auto *stages = new QWidget(this);
    auto *stagesLayout = new QVBoxLayout(stages);
    stagesLayout->addWidget(new QLabel(QStringLiteral("انتخاب مرحله سفارش"), stages));
    stagesLayout->addWidget(lstAnbar);
    auto *goods = new QGroupBox(QStringLiteral("کالا"), this);
    auto *goodsLayout = new QHBoxLayout(goods);
    goodsLayout->addWidget(new QLabel(QStringLiteral("از "), goods));
    goodsLayout->addWidget(dbcFKala);
    goodsLayout->addWidget(new QLabel(QStringLiteral("تا "), goods));
    goodsLayout->addWidget(dbcTKala);
    filterPanel()->addWidget(stages);
    filterPanel()->addWidget(goods);
    filterPanel()->addWidget(group(QStringLiteral("پيمانکار"), this, {dbcFPeymankar}));
    filterPanel()->addWidget(group(QStringLiteral("طبق سفارش مرحله دار"), this, {dbcSefareshMNo}));
    // The two buttons become siblings in one box, where Qt lets only one radio button be checked;
    // that is why composeQuery can judge by optAll alone.
    filterPanel()->addWidget(group(QStringLiteral("مانده گيري سفارش"), this, {optAll, optOpen}));

    // Without a connection the form still stands complete, with its lists empty.
    if (!gMainConnection)
        return;
    db::Database &d = gMainConnection->db();
    queryfilters::fillKeyedList(
        lstAnbar, d.query(QStringLiteral("SELECT MarahelSefareshSN, Sharh FROM tMarahelSefaresh ORDER BY Sharh")),
        QStringLiteral("MarahelSefareshSN"), QStringLiteral("Sharh"));
    // Both ends are keyed by KalaCode rather than a serial key, because the filter compares a
    // range of codes.
    for (QComboBox *c : {dbcFKala, dbcTKala})
        gMainConnection->BindComponent(c, QStringLiteral("SELECT KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode"),
                                       QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    queryfilters::pairRange(dbcFKala, dbcTKala);
    // With IN instead of a join, a contractor linked to the unit more than once is still listed
    // once.
    gMainConnection->BindComponent(
        dbcFPeymankar,
        QStringLiteral("SELECT PeymankarSN, Sharh FROM tPeymankar WHERE PeymankarSN IN"
                       " (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?)"
                       " ORDER BY Sharh"),
        QStringLiteral("PeymankarSN"), QStringLiteral("Sharh"), {QVariant::fromValue(gKelvandarSN)});
    // Shows the order number but is keyed by SefareshSN, which is what composeQuery passes on as
    // the master order.
    gMainConnection->BindComponent(dbcSefareshMNo,
                                   QStringLiteral("SELECT SefareshSN, SefareshNO FROM vw_Sefaresh_Marhaledar"
                                                  " WHERE KelvandarID = ? ORDER BY SefareshNO"),
                                   QStringLiteral("SefareshSN"), QStringLiteral("SefareshNO"),
                                   {QVariant::fromValue(gKelvandarSN)});
    // Comes after the filling, because a QComboBox selects its first entry when items arrive in an
    // empty one. Left at index 0, the boxes would narrow the report to the first goods, contractor
    // and master order before the user had chosen anything.
    for (QComboBox *c : {dbcFKala, dbcTKala, dbcFPeymankar, dbcSefareshMNo})
        c->setCurrentIndex(-1);
}

// Reads the controls afresh on each call and returns a query in every case, never an empty
// optional.
std::optional<db::ReportQuery> frmVSefareshM::composeQuery()
{
    orders::StagedOrdersFilter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.stages = queryfilters::selectedKeys(lstAnbar);
    // A box whose text matches none of its entries adds no condition.
    const auto text = [](const QComboBox *c) {
        const QVariant v = queryfilters::listedValue(c);
        return v.isValid() ? v.toString() : QString();
    };
    f.fromGoodsCode = text(dbcFKala);
    f.toGoodsCode = text(dbcTKala);
    // When nothing listed is chosen, contractor and master keep the values StagedOrdersFilter
    // starts with, while the goods codes above become empty strings.
    if (const QVariant v = queryfilters::listedValue(dbcFPeymankar); v.isValid())
        f.contractor = Key::fromVariant(v);
    if (const QVariant v = queryfilters::listedValue(dbcSefareshMNo); v.isValid())
        f.master = Key::fromVariant(v);
    f.openOnly = !optAll->isChecked();
    return orders::stagedOrdersQuery(f);
}

KEL_REGISTER_SCREEN(frmVSefareshM);
