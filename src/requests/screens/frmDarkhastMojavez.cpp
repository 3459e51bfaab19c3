/*
 * Drives a chain of four read-only lists that ends in an editable grid of permit lines. The
 * constructor lays out empty hosts; the first show builds the views, hooks their events and starts
 * the chain. A change of current row in one list rebuilds the condition of the next, refreshes it
 * and calls the following step directly, so nothing below keeps showing data of an earlier choice.
 * A level with no current row empties the levels under it.
 */
#include "requests/screens/frmDarkhastMojavez.h"

#include "db/Key.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "requests/ExitPermitLists.h"
#include "shell/ScreenParts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QGridLayout>
#include <QShowEvent>

using namespace requests;

namespace {

// Gives no key for an empty list, so callers can tell "nothing selected" from a real key and empty
// the next list.
std::optional<Key> currentKey(CXViewer *viewer, QStringView column)
{
    if (!viewer->HasRows())
        return std::nullopt;
    return Key::fromVariant(viewer->CurrentRecord().value(column));
}

// Leaves the select as it is and puts the condition outside it, which showWhere has to clear
// again.
void showNothing(CXViewer *viewer)
{
    viewer->SetWhere(nothingWhere(), {});
}

// The viewer reads its select as a subquery: the condition goes inside it,
// over columns the list need not show.
void showWhere(CXViewer *viewer, const QString &select, const QVariantList &selectParams, const Fragment &where)
{
    // The parameters are joined in the order of the text: those of the select first, then those of
    // the condition. Swapping them would bind values to the wrong places.
    viewer->SetSelect(select + QStringLiteral(" WHERE ") + where.text, selectParams + where.params);
    // Clears the outer condition that showNothing may have left; with it in place the list would
    // stay empty whatever the new select finds.
    viewer->SetWhere(QString(), {});
}

} // namespace

frmDarkhastMojavez::frmDarkhastMojavez(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmDarkhastMojavez"));
    setWindowTitle(QStringLiteral("درخواست كالا"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 650);

    const auto host = [this](const char *name) {
        auto *w = new QWidget(this);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    picNoeG = host("picNoeG");
    PicDepG = host("PicDepG");
    picGrid = host("picGrid");
    picGridHa = host("picGridHa");
    PicGMojavez = host("PicGMojavez");
    PicCMojavez = host("PicCMojavez");
    PicNMojavez = host("PicNMojavez");

    // The lists, the rows and the permit grid share the spare height equally; the command and
    // navigation bars (rows 2 and 4) get no stretch.
    auto *layout = new QGridLayout(this);
    layout->addWidget(picNoeG, 0, 0);
    layout->addWidget(PicDepG, 0, 1);
    layout->addWidget(picGrid, 0, 2);
    layout->addWidget(picGridHa, 1, 0, 1, 3);
    layout->addWidget(PicCMojavez, 2, 0, 1, 3);
    layout->addWidget(PicGMojavez, 3, 0, 1, 3);
    layout->addWidget(PicNMojavez, 4, 0, 1, 3);
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(3, 2);
    layout->setColumnStretch(2, 2);
}

// Ends the four list viewers, from the request rows back to the kinds. They are null when load
// stopped early, hence the test. DvMojavez is not in the list because load hands it to EndsViews.
frmDarkhastMojavez::~frmDarkhastMojavez()
{
    for (CXViewer *viewer : {DvDarkhastHa, DvDarkhast, DvDep, DvNoe})
        if (viewer)
            viewer->Done();
}

void frmDarkhastMojavez::showEvent(QShowEvent *event)
{
    ViewScreen::showEvent(event);
    if (!m_loaded) {
        // Set before load runs, so a further show event raised while loading cannot build the
        // views twice.
        m_loaded = true;
        load();
    }
}

// Sets the header texts in row 0 and hides the key columns. Columns are looked up by name, and a
// name the grid does not have is skipped, so the lists here may differ from the select without an
// error.
void frmDarkhastMojavez::captions(CXViewer *viewer, std::initializer_list<std::pair<const char *, QString>> columns,
                                  std::initializer_list<const char *> hidden)
{
    rowkit::Grid *g = viewer->Grid();
    if (!g)
        return;
    screenparts::listGrid(g);
    for (const auto &[column, caption] : columns) {
        const int c = g->ColIndex(QString::fromLatin1(column));
        if (c >= 0)
            g->SetTextMatrix(0, c, caption);
    }
    for (const char *column : hidden) {
        const int c = g->ColIndex(QString::fromLatin1(column));
        if (c >= 0)
            g->SetColHidden(c, true);
    }
}

// Builds the views from the top of the chain down, then connects the chain, and refreshes last so
// that the captions and row handlers are already in place when the first data arrives.
void frmDarkhastMojavez::load()
{
    // Without a connection the view pointers stay null, which the three chain methods test for. As
    // m_loaded is already set, a later show does not try again.
    if (!gMainConnection)
        return;
    // Taken before the rows select and the permit grid are built, since both use it. A screen left
    // open past midnight keeps the date it started with.
    m_stockDate = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    const auto viewer = [this](QWidget *grid) {
        CXViewer *v = mdlTemplate::NewXViewer(gMainConnection, this);
        v->Init(grid, nullptr);
        return v;
    };

    DvNoe = viewer(picNoeG);
    showWhere(DvNoe, QStringLiteral("SELECT TKhadamatSN, Sharh FROM tTKhadamat"), {},
              approverKindsWhere(gUserID, gCompanyID));
    connect(DvNoe, &CXViewer::GetGridProperties, this, [this] {
        captions(DvNoe, {{"Sharh", QStringLiteral(" نوع درخواست ")}}, {"TKhadamatSN"});
    });

    DvDep = viewer(PicDepG);
    showWhere(DvDep, QStringLiteral("SELECT DepID, DepName FROM vw_Departeman"), {},
              approverDepartmentsWhere(gUserID, gCompanyID));
    connect(DvDep, &CXViewer::GetGridProperties, this, [this] {
        captions(DvDep, {{"DepName", QStringLiteral("واحد متقاضي ")}}, {"DepID"});
    });

    DvDarkhast = viewer(picGrid);
    DvDarkhast->SetSelect(approvedRequestsSelect(), {});
    // Keeps the list empty until both a kind and a department are known; KindOrDepartmentChanged
    // then replaces the select.
    showNothing(DvDarkhast);
    connect(DvDarkhast, &CXViewer::GetGridProperties, this, [this] {
        captions(DvDarkhast,
                 {{"DarkhastNO", QStringLiteral("شماره")},
                  {"Date", QStringLiteral(" تاريخ درخواست")},
                  {"Tanz", QStringLiteral("درخواست كننده ")},
                  {"Taee", QStringLiteral(" تاييد كننده ")},
                  {"Tasv", QStringLiteral(" تصويب كننده ")}},
                 {"DarkhastSN"});
    });

    DvDarkhastHa = viewer(picGridHa);
    // Kept as a member because RequestChanged puts a new condition behind this same select for
    // each request.
    m_rowsSelect = requestRowsSelect(gMainConnection->db(), m_stockDate);
    DvDarkhastHa->SetSelect(m_rowsSelect.text, m_rowsSelect.params);
    showNothing(DvDarkhastHa);
    connect(DvDarkhastHa, &CXViewer::GetGridProperties, this, [this] {
        captions(DvDarkhastHa,
                 {{"GKalaDsc", QStringLiteral("گروه كالا")},
                  {"KalaDsc", QStringLiteral("شرح كالا")},
                  {"Vahed", QStringLiteral("واحد سنجش")},
                  {"Tedad", QStringLiteral("تعداد درخواستي")},
                  {"MojoodiGorooh", QStringLiteral("موجودي")},
                  {"MojoodiKala", QString()}},
                 {"DarkhastHaSN"});
    });

    buildPermitLines();

    // Each list drives the next whenever its current row changes.
    const auto follow = [this](CXViewer *viewer, void (frmDarkhastMojavez::*step)()) {
        connect(viewer, &CXViewer::GetGridProperties, this, [this, viewer, step] {
            // The grid is fetched when the signal comes, so a grid created or replaced later is
            // hooked as well. The signal can come again for the same grid; the unique connection
            // then stops the step from running several times per row change. That check needs a
            // member function pointer and would not work with a lambda.
            if (rowkit::Grid *g = viewer->Grid())
                connect(g, &rowkit::Grid::RowColChange, this, step, Qt::UniqueConnection);
        });
    };
    follow(DvNoe, &frmDarkhastMojavez::KindOrDepartmentChanged);
    follow(DvDep, &frmDarkhastMojavez::KindOrDepartmentChanged);
    follow(DvDarkhast, &frmDarkhastMojavez::RequestChanged);
    follow(DvDarkhastHa, &frmDarkhastMojavez::RequestRowChanged);

    DvMojavez->Refresh();
    DvNoe->Refresh();
    DvDep->Refresh();
    // Called outright so the lower lists match the starting rows even if the refreshes above raise
    // no row change.
    KindOrDepartmentChanged();

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
    EndsViews({DvMojavez});
}

void frmDarkhastMojavez::buildPermitLines()
{
    DvMojavez = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DvMojavez;
    dv->Init(PicGMojavez, nullptr, PicCMojavez, PicNMojavez, 95);
    dv->SetTableName(QStringLiteral("tDarkhastHaMojavez"));
    dv->SetEditInGrid(true);
    dv->AddJoin(QStringLiteral("tDarkhastHaMojavez"), 1, QStringLiteral("vw_aKala"), QStringLiteral("KalaID"),
                QStringLiteral("KalaSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tDarkhastHaMojavez")));
    // Starts without lines; RequestRowChanged sets the real condition once a request row is
    // current.
    dv->SetSqlWhere(nothingWhere());
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastHaMojavezSN"), QStringLiteral("TextBox"), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("DarkhastHaID"), QString(), 1);
    rowkit::Field *date = f.Add(QStringLiteral("MojavezDate"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ مجوز"));
    // New permit lines are proposed with the same date the stock figures were computed for.
    date->SetDefaultValue(m_stockDate);
    f.Add(QStringLiteral("KalaID->vw_aKala.Dsc"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("كالا"));
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
}

// Needs a current row in both lists: with a kind selected but no departments listed, the requests
// are emptied instead of being filtered by the kind alone.
void frmDarkhastMojavez::KindOrDepartmentChanged()
{
    if (!DvDarkhast)
        return;
    const auto kind = currentKey(DvNoe, u"TKhadamatSN");
    const auto department = currentKey(DvDep, u"DepID");
    if (kind && department) {
        showWhere(DvDarkhast, approvedRequestsSelect(), {}, approvedRequestsWhere(*kind, *department));
    } else {
        showNothing(DvDarkhast);
    }
    DvDarkhast->Refresh();
    // Called directly because a refresh that leaves the list empty need not raise a row change,
    // and the rows of the previous request would then stay on view.
    RequestChanged();
}

// Reuses the select with its stock date parameters and changes just the condition, so moving
// between requests does not shift the stock date.
void frmDarkhastMojavez::RequestChanged()
{
    if (!DvDarkhastHa)
        return;
    if (const auto request = currentKey(DvDarkhast, u"DarkhastSN")) {
        showWhere(DvDarkhastHa, m_rowsSelect.text, m_rowsSelect.params, requestRowsWhere(*request));
    } else {
        showNothing(DvDarkhastHa);
    }
    DvDarkhastHa->Refresh();
    RequestRowChanged();
}

void frmDarkhastMojavez::RequestRowChanged()
{
    if (!DvMojavez)
        return;
    // One key serves both the default link of new lines and the filter of the grid. They have to
    // change together, or a new line would be stored under a row other than the one on view. With
    // no row the default becomes an empty value and the grid shows nothing.
    const auto row = currentKey(DvDarkhastHa, u"DarkhastHaSN");
    // New lines are written for the row selected above.
    if (rowkit::Field *link = DvMojavez->Fields().Item(QStringLiteral("DarkhastHaID")))
        link->SetDefaultValue(row ? QVariant::fromValue(*row) : QVariant());
    if (row) {
        const Fragment w = permitLinesWhere(*row);
        DvMojavez->SetWhere(w.text, w.params);
    } else {
        DvMojavez->SetSqlWhere(nothingWhere());
    }
    DvMojavez->Refresh();
}

KEL_REGISTER_SCREEN(frmDarkhastMojavez);
