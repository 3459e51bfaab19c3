/*
 * Shows one request row above its shipping schedule in a modal dialog. The two grids work as
 * parent and child: the upper one is filtered to the row's key and is view only, the lower one
 * hangs on it and is editable as far as the user's rights go. The keys must be set before the
 * views are built, and the views are released once, when the dialog ends or is destroyed.
 */
#include "requests/screens/frmDarkhastHaHaml.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QGroupBox>
#include <QVBoxLayout>

frmDarkhastHaHaml::frmDarkhastHaHaml(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDarkhastHaHaml"));
    setWindowTitle(QStringLiteral("فرم رديف درخواست و برنامه حمل آن"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(900, 520);

    // The grid, command and navigation holders filled here are what the build methods later pass
    // to Init, so both boxes must exist before Load.
    Frame2 = new QGroupBox(QStringLiteral("رديف درخواست مذكور"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    LayOutGridBox(Frame2, &picGrid, &picCommands, &picNavigation);
    Frame1 = new QGroupBox(QStringLiteral("برنامه حمل رديف درخواست"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    LayOutGridBox(Frame1, &picGrid2, &picCommands2, &picNavigation2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame1, 2);
}

// Covers a dialog destroyed without passing through done; the child widgets still exist at this
// point.
frmDarkhastHaHaml::~frmDarkhastHaHaml()
{
    Unload();
}

void frmDarkhastHaHaml::ShowFor(QWidget *owner, Key darkhastHaSN, Key darkhastSN)
{
    // The main window is the parent when there is one; the caller's widget serves only without it.
    QWidget *over = mdiMain::instance() ? static_cast<QWidget *>(mdiMain::instance()) : owner;
    frmDarkhastHaHaml form(over);
    // Set before Load, because buildRowView binds this key into its filter.
    form.pDarkhastHaID = darkhastHaSN;
    form.pDarkhastID = darkhastSN;
    form.Load();
    form.exec();
}

void frmDarkhastHaHaml::Load()
{
    // ShowFor loads first and exec then triggers showEvent, which calls Load again; the flag keeps
    // the views from being built twice.
    if (m_loaded)
        return;
    m_loaded = true;
    // The row view comes first: the schedule takes it as its parent.
    buildRowView();
    buildScheduleView();
    dvDarkhastHa->Refresh(false, false);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

void frmDarkhastHaHaml::buildRowView()
{
    dvDarkhastHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvDarkhastHa;
    dv->Init(picGrid, nullptr, picCommands, picNavigation, 207);
    dv->SetTableName(QStringLiteral("tDarkhastHa"));
    dv->SetEditInGrid(true);
    // The row is only shown here.
    dv->SetAccessRight(rowkit::accView);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastHaSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("DarkhastID"), QString(), rowkit::fmNoGrid);
    f.Add(QStringLiteral("GorooheKalaID"), QStringLiteral("DataCombo"))
        ->SetCaption(QStringLiteral("گروه كالاي كد شده"));
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("كالاي كد شده"));
    f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("Tedad"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("TedadTasvib"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("NiazDate"), QStringLiteral("TextBox"), rowkit::fmDate);
    f.Add(QStringLiteral("NiazTDate"), QStringLiteral("TextBox"), rowkit::fmDate);
    // Options count from 0 in caption order: خير is 0, بلي is 1, and a new value starts as خير.
    rowkit::Field *haml = f.Add(QStringLiteral("HamlDafaat"), QStringLiteral("Frame (خير , بلي )"));
    haml->SetOptionBase(0);
    haml->SetDefaultValue(0);
    f.Add(QStringLiteral("AnbarID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("محل ارسال"));
    // Computed for display: only 1, the value _sp_Close_DarkhastHa writes, reads as closed; 0 and
    // NULL both fall to ELSE and read as open.
    f.Add(QStringLiteral("{CASE WHEN tDarkhastHa.TavaghofeSefaresh = 1 THEN 'بسته' ELSE 'باز' END} as VaziatBaz"),
          QStringLiteral("TextBox<Disabled>"))
        ->SetCaption(QStringLiteral("وضعيت رديف"));
    f.Add(QStringLiteral("Description"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Res2f as DoIt"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("اقدام شده"));
    dv->SetWhere(QStringLiteral("tDarkhastHa.DarkhastHaSN = ?"), {QVariant::fromValue(pDarkhastHaID)});
}

void frmDarkhastHaHaml::buildScheduleView()
{
    dvHaml = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = dvHaml;
    dv->Init(picGrid2, nullptr, picCommands2, picNavigation2, 15);
    dv->SetTableName(QStringLiteral("tDarkhastHaHaml"));
    dv->AddJoin(QStringLiteral("tDarkhastHaHaml"), 1, QStringLiteral("vw_aAnbar"), QStringLiteral("AnbarID"),
                QStringLiteral("AnbarSN"));
    dv->SetEditInGrid(true);
    // Whoever opens the row sees its schedule; changing it takes the rights.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tDarkhastHaHaml")) | rowkit::accView);
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("DarkhastHaHamlSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("DarkhastHaID"), QString(), rowkit::fmNoGrid);
    f.Add(QStringLiteral("HamlDate"), QStringLiteral("TextBox"), rowkit::fmDate)
        ->SetCaption(QStringLiteral("تاريخ ارسال"));
    rowkit::Field *quantity = f.Add(QStringLiteral("HamlTedad"), QStringLiteral("TextBox"));
    quantity->SetCaption(QStringLiteral("تعداد ارسالي"));
    // A shipment carries something.
    quantity->SetMinValue(0, true);
    f.Add(QStringLiteral("AnbarID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("انبار مقصد"));
    f.Add(QStringLiteral("Description"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // Ties the schedule to the row above, so buildRowView must have run.
    dv->SetParent(dvDarkhastHa);
}

void frmDarkhastHaHaml::Unload()
{
    // Reached from done and again from the destructor; the second call, or one on a dialog that
    // never loaded, does nothing.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    // The child view ends before the parent it hangs on.
    if (dvHaml)
        dvHaml->Done();
    if (dvDarkhastHa)
        dvDarkhastHa->Done();
    ClsManiFest::RollbackTuning(this);
}

// Loads the views before the dialog appears, also when it is shown by another way than ShowFor.
void frmDarkhastHaHaml::showEvent(QShowEvent *event)
{
    Load();
    QDialog::showEvent(event);
}

// Accepting, rejecting and closing the window all end here. Both flags stay set afterwards, so an
// instance serves one showing; ShowFor makes a new one for each call.
void frmDarkhastHaHaml::done(int result)
{
    Unload();
    QDialog::done(result);
}
