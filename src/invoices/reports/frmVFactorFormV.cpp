/*
 * Shows invoices in six linked lists, where the current row of one decides what the next ones
 * read. A receipt row is first turned into a key text, which filters the header list;
 * headerMoved() then filters lines, costs and duties, lineMoved() filters operations and receipt
 * links, and childMoved() notes the current keys. The same methods run on the grids' RowColChange,
 * and the stored keys tell a new row from a repeated signal. The viewers exist only if
 * gMainConnection was there at construction.
 */
#include "invoices/reports/frmVFactorFormV.h"

#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "invoices/InvoiceKeyList.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "shell/ScreenRegistry.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The hidden key of a list's current row, 0 without one.
Key currentKey(const CXViewer *viewer, const char16_t *column)
{
    // A viewer that was never made counts as an empty list, so callers need no null test of their
    // own.
    if (!viewer || viewer->DataRows() <= 0)
        return {};
    return Key::fromVariantOrZero(viewer->CurrentRecord().value(QStringView(column)));
}

// The column name becomes part of the SQL text, so it has to be a fixed name from the code; the
// key travels as a bound value. A zero key, from a parent list without a row, is still queried,
// with 0 as the value.
void filterOn(CXViewer *viewer, const char *column, Key key)
{
    viewer->SetWhere(QString::fromLatin1(column) + QStringLiteral(" = ?"), {QVariant::fromValue(key)});
    viewer->Refresh();
}

} // namespace

frmVFactorFormV::frmVFactorFormV(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmVFactorFormV"));
    setWindowTitle(QStringLiteral("نمايش فاكتور"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    QWidget *grid = nullptr, *navigation = nullptr;
    QWidget *header = GridBox(this, &grid, nullptr, &navigation);
    layout->addWidget(header, 2);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1, 3);

    auto *linesPage = new QWidget(SSTab1);
    auto *linesLayout = new QHBoxLayout(linesPage);
    QWidget *linesGrid = nullptr, *linesNavigation = nullptr;
    linesLayout->addWidget(GridBox(linesPage, &linesGrid, nullptr, &linesNavigation), 3);
    auto *beside = new QVBoxLayout;
    QWidget *linksGrid = nullptr, *operationsGrid = nullptr;
    beside->addWidget(GridBox(linesPage, &linksGrid, nullptr, nullptr, QStringLiteral(" رسيدهاي انبار  هر رديف فاکتور")));
    beside->addWidget(GridBox(linesPage, &operationsGrid, nullptr, nullptr, QStringLiteral(" هزينه هاي هر رديف فاکتور ")));
    linesLayout->addLayout(beside, 2);
    SSTab1->addTab(linesPage, QStringLiteral("رديف فاکتور"));
    QWidget *costsGrid = nullptr, *costsNavigation = nullptr, *dutiesGrid = nullptr, *dutiesNavigation = nullptr;
    SSTab1->addTab(GridBox(SSTab1, &costsGrid, nullptr, &costsNavigation), QStringLiteral("هزينه ها"));
    SSTab1->addTab(GridBox(SSTab1, &dutiesGrid, nullptr, &dutiesNavigation), QStringLiteral("عوارض"));

    // The layout is complete by now, so without a connection the window still opens, with empty
    // frames and the six viewer pointers left null.
    if (!gMainConnection)
        return;
    ViewerFactor = makeViewer(grid, navigation, QStringLiteral("vw_FactorFormV_Factor"), QStringLiteral("HiddenFactorSN"));
    ViewerFactorHa = makeViewer(linesGrid, linesNavigation, QStringLiteral("vw_FactorFormV_FactorHa"), QStringLiteral("HiddenFactorHaSN"));
    ViewerXSanad = makeViewer(linksGrid, nullptr, QStringLiteral("vw_FactorFormV_FactorHaXSanad"), QStringLiteral("HiddenFactorHaXSanadSN"));
    ViewerAmaliat = makeViewer(operationsGrid, nullptr, QStringLiteral("vw_FactorFormV_FactorHaAmaliat"), QStringLiteral("HiddenFactorHaAmaliatSN"));
    ViewerHazineh = makeViewer(costsGrid, costsNavigation, QStringLiteral("vw_FactorFormV_FactorHazineh"), QStringLiteral("HiddenHazinehFactorSN"));
    ViewerAvarez = makeViewer(dutiesGrid, dutiesNavigation, QStringLiteral("vw_FactorFormV_FactorAvarez"), QStringLiteral("HiddenAvarezeFactorSN"));
    // Connected only after all six viewers exist, because headerMoved() and lineMoved() use the
    // other lists without testing them for null.
    connect(ViewerFactor->Grid(), &rowkit::Grid::RowColChange, this, &frmVFactorFormV::headerMoved);
    connect(ViewerFactorHa->Grid(), &rowkit::Grid::RowColChange, this, &frmVFactorFormV::lineMoved);
    for (CXViewer *v : {ViewerXSanad, ViewerAmaliat, ViewerHazineh, ViewerAvarez})
        connect(v->Grid(), &rowkit::Grid::RowColChange, this, &frmVFactorFormV::childMoved);
}

// View and key go into the SQL text as they are, so both must be plain names. The key serves only
// for the order here; the filter comes later through SetWhere().
CXViewer *frmVFactorFormV::makeViewer(QWidget *grid, QWidget *navigation, const QString &view, const QString &key)
{
    CXViewer *v = mdlTemplate::NewXViewer(gMainConnection, this);
    v->Init(grid, navigation);
    v->SetSQLSelect(QStringLiteral("SELECT * FROM ") + view);
    // In key order, the same on either engine.
    v->SetSQLOrderBy(key);
    // Nothing shows before an invoice is asked for.
    v->SetWhere(QStringLiteral("1 <> 1"), {});
    // Columns are hidden by the start of their key, ignoring case, so a new key column in a view
    // needs only the "Hidden" prefix. They stay in the record, where currentKey() reads them.
    connect(v, &CXViewer::GetGridProperties, this, [v] {
        rowkit::Grid *g = v->Grid();
        for (int c = 0; c < g->Cols(); ++c)
            if (g->ColKey(c).startsWith(QStringLiteral("Hidden"), Qt::CaseInsensitive))
                g->SetColHidden(c, true);
    });
    return v;
}

void frmVFactorFormV::ShowFactor_RadifeSanadID(const QVariant &vRadifeSanadID)
{
    // A value that is no key, or a key of zero or less, ends here before the procedure is called,
    // and the lists keep what they show.
    const std::optional<Key> row = Key::fromVariant(vRadifeSanadID);
    if (!row || !(row->units() > 0) || !gMainConnection)
        return;
    const db::ProcedureResult r = gMainConnection->CallProcedure(QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"),
                                                                 {{QStringLiteral("RadifeSanadID"), vRadifeSanadID}});
    // A failed call passes an empty text on, so the header list is still filtered anew and does
    // not keep the invoices of the call before.
    ShowFactor_FactorSNs(r.ok ? r.output(u"FactorSNs").toString() : QString());
}

void frmVFactorFormV::ShowFactor_FactorSNs(const QString &vInFactorsSN)
{
    if (!ViewerFactor)
        return;
    // Kept as given, before it is parsed, so it may hold text from which no key was read.
    pFilterFactorSNs = vInFactorsSN;
    const QList<Key> keys = invoices::reports::invoiceKeys(vInFactorsSN).value_or(QList<Key>());
    if (keys.isEmpty()) {
        ViewerFactor->SetWhere(QStringLiteral("1 <> 1"), {});
    } else {
        // One mark and one value for each key: keys 5, 8 and 9 give "IN (?, ?, ?)" with three
        // bound values. The empty list has its own branch above because standard SQL does not
        // allow "IN ()".
        QStringList marks;
        QVariantList values;
        for (const Key &k : keys) {
            marks << QStringLiteral("?");
            values << QVariant::fromValue(k);
        }
        ViewerFactor->SetWhere(QStringLiteral("HiddenFactorSN IN (") + marks.join(QStringLiteral(", ")) + u')', values);
    }
    ViewerFactor->Refresh();
    // Makes headerMoved() run in full even if the current invoice has the same key as before.
    // Calling it directly means the other lists follow whether or not Refresh() raised
    // RowColChange.
    m_shown = false;
    headerMoved();
}

void frmVFactorFormV::headerMoved()
{
    const Key key = currentKey(ViewerFactor, u"HiddenFactorSN");
    // A move along the same row keeps the key and reads nothing again. m_shown is needed besides
    // the key because a first list without rows gives 0, which could pass for no change.
    if (m_shown && key == HiddenFactorSN)
        return;
    m_shown = true;
    HiddenFactorSN = key;
    filterOn(ViewerFactorHa, "HiddenFactorID", key);
    filterOn(ViewerHazineh, "HiddenFactorID", key);
    filterOn(ViewerAvarez, "HiddenFactorID", key);
    // The lines were read again: their followers are, whatever line is current.
    HiddenFactorHaSN = Key::fromUnits(-1);
    lineMoved();
    childMoved();
}

void frmVFactorFormV::lineMoved()
{
    const Key key = currentKey(ViewerFactorHa, u"HiddenFactorHaSN");
    // Costs and duties hang on the invoice, so a change of line leaves them alone and reads only
    // operations and receipt links.
    if (key == HiddenFactorHaSN)
        return;
    HiddenFactorHaSN = key;
    filterOn(ViewerAmaliat, "HiddenFactorHaID", key);
    filterOn(ViewerXSanad, "HiddenFactorHaID", key);
    childMoved();
}

// Copies keys and starts no query, so it may run at any point and as often as needed.
void frmVFactorFormV::childMoved()
{
    HiddenFactorHaAmaliatSN = currentKey(ViewerAmaliat, u"HiddenFactorHaAmaliatSN");
    HiddenFactorHaXSanadSN = currentKey(ViewerXSanad, u"HiddenFactorHaXSanadSN");
    HiddenHazinehFactorSN = currentKey(ViewerHazineh, u"HiddenHazinehFactorSN");
    HiddenAvarezeFactorSN = currentKey(ViewerAvarez, u"HiddenAvarezeFactorSN");
}

KEL_REGISTER_SCREEN(frmVFactorFormV);
