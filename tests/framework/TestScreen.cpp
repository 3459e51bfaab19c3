/*
 * Builds a two-level data entry form on CXDataView and records what the views report while a test
 * drives them. The constructor lays out the panels, then wires the master and after it the detail,
 * which takes the master as its parent, and only then refreshes the master. Each build step gives
 * its view panels, a table and field definitions, then connects handlers that append a line to the
 * shared events list. Some handlers also step in: they stamp user and date, replace a default
 * action, add a validation message or shape the grid. createTables() has to run on the database
 * before a screen is built over it.
 */
#include "TestScreen.h"

#include "support/TestTables.h"

#include "db/Database.h"
#include "db/Key.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The bool exists so that the call runs during static initialisation, before any test writes to
// the two tables; the write layer refuses tables that are not declared.
const bool testTables = testsupport::declareTestTables({"tTestGorooh", "tTestKala"});
} // namespace

// The master table is created first because tTestKala has a foreign key to it. There is no IF NOT
// EXISTS, so a second call on the same database fails.
void TestScreen::createTables(db::Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE tTestGorooh ("
                           " TestGoroohSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                           " Code INTEGER NOT NULL,"
                           " Dsc VARCHAR(100) NOT NULL,"
                           " Date VARCHAR(8) NOT NULL DEFAULT '',"
                           " Vaziat SMALLINT NOT NULL DEFAULT 1,"
                           " IsActive SMALLINT NOT NULL DEFAULT 0,"
                           " Vizheh SMALLINT NOT NULL DEFAULT 0,"
                           " Olaviat SMALLINT NOT NULL DEFAULT 1,"
                           " NoeKalaID NUMERIC(19,4),"
                           " IUserid INTEGER, IDate VARCHAR(8) NOT NULL DEFAULT '',"
                           " UUserid INTEGER, UDate VARCHAR(8) NOT NULL DEFAULT '')"));
    // Of the ID columns, TestGoroohID alone is required and enforced by a foreign key.
    // MabdaGoroohID, KalaID and AnbarID accept NULL and are not checked by the database.
    db.exec(QStringLiteral("CREATE TABLE tTestKala ("
                           " TestKalaSN NUMERIC(19,4) NOT NULL PRIMARY KEY,"
                           " TestGoroohID NUMERIC(19,4) NOT NULL REFERENCES tTestGorooh (TestGoroohSN),"
                           " MabdaGoroohID NUMERIC(19,4),"
                           " KalaID NUMERIC(19,4),"
                           " AnbarID NUMERIC(19,4),"
                           " Tedad NUMERIC(19,4) NOT NULL DEFAULT 0,"
                           " NiazDate VARCHAR(8) NOT NULL DEFAULT '',"
                           " Noe SMALLINT NOT NULL DEFAULT 0,"
                           " Fori SMALLINT NOT NULL DEFAULT 0,"
                           " Tozih VARCHAR(200),"
                           " IUserid INTEGER, IDate VARCHAR(8) NOT NULL DEFAULT '')"));
}

// The panels and the screen's own controls must exist before buildMaster(), which hands them to
// the view and its fields. buildDetail() comes second because it reads dvGorooh.
TestScreen::TestScreen(rowkit::Connection *connection, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTestScreen"));
    setLayoutDirection(Qt::RightToLeft);
    resize(900, 700);
    auto *v = new QVBoxLayout(this);
    picGrid = new QWidget(this);
    picDetails = new QWidget(this);
    picCommands = new QWidget(this);
    picNavigation = new QWidget(this);
    picGrid1 = new QWidget(this);
    picCommands1 = new QWidget(this);
    picNavigation1 = new QWidget(this);
    lblCurrent = new QLabel(this);
    v->addWidget(picCommands);
    v->addWidget(picGrid, 2);
    v->addWidget(picNavigation);
    v->addWidget(picDetails, 2);
    v->addWidget(lblCurrent);
    v->addWidget(picCommands1);
    v->addWidget(picGrid1, 2);
    v->addWidget(picNavigation1);

    // The screen's own controls of the detail panel.
    auto *own = new QVBoxLayout(picDetails);
    txtDsc = new QLineEdit(picDetails);
    txtDsc->setObjectName(QStringLiteral("txtDsc"));
    txtDate = new ShamsiD(picDetails);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), picDetails);
    auto *radios = new QHBoxLayout(fraVaziat);
    // The order of the captions is the order of the option buttons, so moving one changes which
    // button stands for which stored Vaziat.
    const char *captions[3] = {"فعال", "معلق", "بسته"};
    for (int i = 0; i < 3; ++i) {
        opnVaziat[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraVaziat);
        radios->addWidget(opnVaziat[i]);
    }
    own->addWidget(txtDsc);
    own->addWidget(txtDate);
    own->addWidget(fraVaziat);

    buildMaster(connection);
    buildDetail(connection);
    // Runs after both views are wired, so the events of the first load already find their
    // handlers, those of the detail included.
    dvGorooh->Refresh(false, false);
}

// The views are finished here, detail before master, while the panels and the events list still
// exist. Left to QWidget's destructor, it would happen after this class's own members are gone,
// and a handler could then write to a destroyed list.
TestScreen::~TestScreen()
{
    dvKala->Done();
    dvGorooh->Done();
}

// Defines the fields first and connects the events last. Fields are bound in two ways: to a widget
// the screen already made, such as txtDsc, or to a text naming the kind of component.
void TestScreen::buildMaster(rowkit::Connection *connection)
{
    dvGorooh = mdlTemplate::NewXDataView(connection, this);
    CXDataView *dv = dvGorooh;
    dv->Init(picGrid, picDetails, picCommands, picNavigation, 207);
    dv->SetTableName(QStringLiteral("tTestGorooh"));
    // AddJoin returns the name by which the joined tUsers is known in the query. The IUserName
    // field below is built from that name rather than from a fixed table name, so the two must
    // stay together.
    const QString users =
        dv->AddJoin(dv->TableName(), 1, QStringLiteral("tUsers"), QStringLiteral("IUserid"), QStringLiteral("UserID"));
    dv->SetSQLOrderBy(QStringLiteral("tTestGorooh.Code"));
    dv->SetAccessRight(15);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TestGoroohSN"), QString(), 0)
        ->SetDefaultValue(QVariant::fromValue(Key::parse(u"0.111").value()));
    rowkit::Field *code = f.Add(QStringLiteral("Code"), QStringLiteral("TextBox"));
    code->SetCaption(QStringLiteral("كد گروه"));
    code->SetAllowNulls(false);
    f.Add(QStringLiteral("Dsc"), txtDsc)->SetCaption(QStringLiteral("شرح گروه"));
    f.Add(QStringLiteral("Date"), txtDate, 2)->SetDefaultValue(today);
    rowkit::Field *vaziat = f.Add(QStringLiteral("Vaziat"), fraVaziat);
    vaziat->SetOptionBase(1);
    vaziat->SetDefaultValue(1);
    // The field default differs from the column's: a new row in the view is offered IsActive 1,
    // while a plain SQL insert that omits the column stores 0.
    f.Add(QStringLiteral("IsActive"), QStringLiteral("CheckBox (فعال است)"))->SetDefaultValue(1);
    f.Add(QStringLiteral("Vizheh"), QStringLiteral("CheckBox"))->SetCaption(QStringLiteral("ويژه"));
    // Base and default are both 1 here, in line with the column's DEFAULT 1. The detail's Noe
    // frame uses 0 for both, so the two cover either numbering.
    rowkit::Field *olaviat = f.Add(QStringLiteral("Olaviat"), QStringLiteral("Frame(عادي,فوري)"));
    olaviat->SetOptionBase(1);
    olaviat->SetDefaultValue(1);
    f.Add(QStringLiteral("NoeKalaID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("نوع كالا"));
    // The braces hold an SQL expression instead of a column, and the alias names the field. A row
    // with IsActive 1 reads 'بله', any other value 'خير'.
    f.Add(QStringLiteral("{CASE WHEN tTestGorooh.IsActive = 1 THEN 'بله' ELSE 'خير' END} as FaalText"),
          QStringLiteral("<Disabled>"));
    f.Add(QStringLiteral("IUserid->") + users + QStringLiteral(".UserName as IUserName"),
          QStringLiteral("TextBox <> Disabled"));
    // The four stamp fields have no component, so the user cannot type them; the CommandClick
    // handler fills them.
    f.Add(QStringLiteral("IUserid"), QString(), 1);
    f.Add(QStringLiteral("IDate"), QString(), 1);
    f.Add(QStringLiteral("UUserid"), QString(), 1);
    f.Add(QStringLiteral("UDate"), QString(), 1);

    // Captures the view and not its state, so each call reads the state at the moment of the
    // event. The same command can therefore log different states before and after it is carried
    // out.
    auto state = [dv]() { return QStringLiteral(" state=%1").arg(dv->State()); };
    connect(dv, &CXDataView::CommandClick, this, [this, dv, state](int command, bool &) {
        events << QStringLiteral("Gorooh.CommandClick %1").arg(command) + state();
        if (command == 4 && dv->State() == 1) {
            dv->Fields()(QStringLiteral("IUserid"))->SetValue(userId);
            dv->Fields()(QStringLiteral("IDate"))->SetValue(today);
        } else if (command == 4 && dv->State() == 2) {
            dv->Fields()(QStringLiteral("UUserid"))->SetValue(userId);
            dv->Fields()(QStringLiteral("UDate"))->SetValue(today);
        } else if (command == 8) {
            dv->IgnoreDefaultAction();
            printed = true;
        }
    });
    // The key is copied here, after the command, so a test can still compare it once the view has
    // moved to another row.
    connect(dv, &CXDataView::AfterCommandClick, this, [this, dv, state](int command) {
        events << QStringLiteral("Gorooh.AfterCommandClick %1").arg(command) + state();
        if (command == 4)
            keyAfterSave = dv->Fields()(QStringLiteral("TestGoroohSN"))->Value();
    });
    // The label is taken from the record passed in, not from the detail controls, so it shows what
    // the event delivered. The flag is logged as 0 or 1.
    connect(dv, &CXDataView::FillDetailsWithData, this, [this, state](const rowkit::Record &record, bool fetched) {
        events << QStringLiteral("Gorooh.FillDetailsWithData %1").arg(fetched) + state();
        lblCurrent->setText(record.text(u"Dsc"));
    });
    connect(dv, &CXDataView::GetDataValidation, this,
            [this, state](const rowkit::Record &, rowkit::ValidationMessages &) {
                events << QStringLiteral("Gorooh.GetDataValidation") + state();
            });
    // Nothing in this class clears armed again; a test that checks a second write has to reset it
    // first.
    connect(dv, &CXDataView::AfterSPExecute, this, [this, state](int kind, const rowkit::WriteCommand &) {
        events << QStringLiteral("Gorooh.AfterSPExecute %1").arg(kind) + state();
        armed = true;
    });
    // This event and BindDBComponent are logged without the state suffix, so expected lines must
    // leave it out.
    connect(dv, &CXDataView::GetGridProperties, this, [this, dv]() {
        events << QStringLiteral("Gorooh.GetGridProperties");
        rowkit::Grid *g = dv->FlexGrid();
        g->SetBackColorFrozen(QColor(255, 224, 192));
        g->SetExplorerBar(5);
    });
    connect(dv, &CXDataView::BindDBComponent, this, [this](QWidget *component) {
        events << QStringLiteral("Gorooh.BindDBComponent ") + component->objectName();
    });
}

// Needs dvGorooh to be built already. No detail panel is passed to Init, as rows are edited in the
// grid itself. The definitions vary in case and spacing, such as "<disabled>" and "Frame (عادي ,
// فوري )", and the view must accept them all.
void TestScreen::buildDetail(rowkit::Connection *connection)
{
    dvKala = mdlTemplate::NewXDataView(connection, this);
    CXDataView *dv = dvKala;
    dv->Init(picGrid1, nullptr, picCommands1, picNavigation1, 95);
    dv->SetTableName(QStringLiteral("tTestKala"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(15);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("TestKalaSN"), QString(), 0)
        ->SetDefaultValue(QVariant::fromValue(Key::parse(u"0.101").value()));
    f.Add(QStringLiteral("TestGoroohID"), QString(), 1);
    f.Add(QStringLiteral("TestGoroohID->tTestGorooh.Dsc as GoroohName"), QStringLiteral("DataCombo<Disabled>"));
    // Given no alias, this field is looked up as KalaID, the part before the arrow; the
    // BindDBComponent handler below relies on that.
    f.Add(QStringLiteral("KalaID->Dsc"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("كالا"));
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as Vahed"));
    f.Add(QStringLiteral("KalaID->aKala.KalaCode as KalaCode"), QStringLiteral("TextBox <Disabled>"));
    // Starts from aKala, itself reached through KalaID, so this is a second step: line to goods,
    // goods to unit.
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc as VahedName"), QStringLiteral("<disabled>"));
    // The code is cast to text before joining: KalaCode 12 with Dsc 'X' gives '12 - X'.
    f.Add(QStringLiteral("KalaID->{CAST(aKala.KalaCode AS VARCHAR(20)) || ' - ' || aKala.Dsc} As KalaTitle"),
          QStringLiteral("TextBox<Disabled>"));
    // tTestGorooh is already used for the line's own group, so the source group goes by
    // tTestGorooh2 to keep the two apart in one query.
    f.Add(QStringLiteral("MabdaGoroohID->tTestGorooh2.Dsc as MabdaGorooh"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("AnbarID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("محل ارسال"));
    rowkit::Field *tedad = f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
    tedad->SetFormat(QStringLiteral("#,#.###"));
    tedad->SetMinValue(0);
    f.Add(QStringLiteral("NiazDate"), QStringLiteral("TextBox"), 2);
    rowkit::Field *noe = f.Add(QStringLiteral("Noe"), QStringLiteral("Frame (عادي , فوري )"));
    noe->SetOptionBase(0);
    noe->SetDefaultValue(0);
    f.Add(QStringLiteral("Fori"), QStringLiteral("CheckBox(فوري)"))->SetDefaultValue(0);
    // The bound is exclusive: a Tedad of 10 reads 'كم', 11 reads 'زياد'.
    f.Add(QStringLiteral("{CASE WHEN tTestKala.Tedad > 10 THEN 'زياد' ELSE 'كم' END} as Meghdar"),
          QStringLiteral("<DISABLED>"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"), 1);
    f.Add(QStringLiteral("IUserid"), QString(), 1);
    f.Add(QStringLiteral("IDate"), QString(), 1);
    dv->SetParent(dvGorooh);

    auto state = [dv]() { return QStringLiteral(" state=%1").arg(dv->State()); };
    // Only the KalaID combo is handled here. Its condition and order are set before RefreshCombo
    // so that the fill uses them, and the default action is then skipped so that it does not
    // replace that fill. Other components keep the view's own binding.
    connect(dv, &CXDataView::BindDBComponent, this, [this, dv](QWidget *component) {
        events << QStringLiteral("Kala.BindDBComponent ") + component->objectName();
        rowkit::Field *kala = dv->Fields()(QStringLiteral("KalaID"));
        if (component == kala->Component()) {
            kala->SetComboWhereCondition(QStringLiteral("IsActive = 1"));
            kala->SetComboOrderBy(QStringLiteral("KalaCode"));
            kala->RefreshCombo(3, 3);
            dv->IgnoreDefaultAction();
        }
    });
    // Only state 1 is stamped, since tTestKala has no columns for a later change.
    connect(dv, &CXDataView::CommandClick, this, [this, dv, state](int command, bool &) {
        events << QStringLiteral("Kala.CommandClick %1").arg(command) + state();
        if (command == 4 && dv->State() == 1) {
            dv->Fields()(QStringLiteral("IUserid"))->SetValue(userId);
            dv->Fields()(QStringLiteral("IDate"))->SetValue(today);
        }
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this, state](int command) {
        events << QStringLiteral("Kala.AfterCommandClick %1").arg(command) + state();
    });
    connect(dv, &CXDataView::FillDetailsWithData, this, [this, state](const rowkit::Record &, bool fetched) {
        events << QStringLiteral("Kala.FillDetailsWithData %1").arg(fetched) + state();
    });
    // Adds the upper limit to the field's minimum of 0. Exactly 50000 passes, 50001 gets the
    // message, which is filed under the field's name.
    connect(dv, &CXDataView::GetDataValidation, this,
            [this, state](const rowkit::Record &values, rowkit::ValidationMessages &messages) {
                events << QStringLiteral("Kala.GetDataValidation") + state();
                if (values.value(u"Tedad").value<Decimal>() > Decimal(50000))
                    messages[QStringLiteral("Tedad")] = QStringLiteral("مقدار را خارج از حد مجاز وارد نموده ايد");
            });
    connect(dv, &CXDataView::AfterSPExecute, this, [this, state](int kind, const rowkit::WriteCommand &) {
        events << QStringLiteral("Kala.AfterSPExecute %1").arg(kind) + state();
    });
    // Row 0 holds the headings. The column is found by field name, so adding or reordering fields
    // does not shift the heading or hide the wrong column.
    connect(dv, &CXDataView::GetGridProperties, this, [this, dv]() {
        events << QStringLiteral("Kala.GetGridProperties");
        rowkit::Grid *g = dv->FlexGrid();
        g->SetTextMatrix(0, g->ColIndex(QStringLiteral("Vahed")), QStringLiteral("كد واحد"));
        g->SetColHidden(g->ColIndex(QStringLiteral("Vahed")), true);
    });
}
