/*
 * Edits the aTarafeSanad table in a single grid. The constructor builds the frame, sets up the
 * data view with its rights and fields, and then loads it. Viewing is granted to whoever opens the
 * screen, while the other rights come from the user's own.
 */
#include "suppliers/screens/frmTarafeSanad.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmPeymankarShared.h"

#include <QGroupBox>
#include <QVBoxLayout>

frmTarafeSanad::frmTarafeSanad(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmTarafeSanad"));
    setWindowTitle(QStringLiteral("اطلاعات پايه"));
    setLayoutDirection(Qt::RightToLeft);
    // The window deletes itself on closing, so callers must not hold on to it.
    setAttribute(Qt::WA_DeleteOnClose);

    peymankarscreens::Hosts hosts;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(viewFrame(QString(), QString(), &hosts.grid, &hosts.commands, &hosts.navigation, this));

    DataViewTarafeSanad = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewTarafeSanad;
    dv->Init(hosts.grid, nullptr, hosts.commands, hosts.navigation, 223);
    dv->SetTableName(QStringLiteral("aTarafeSanad"));
    dv->SetEditInGrid(true);
    // Whoever opens it sees the parties; writing follows the rights.
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("aTarafeSanad")) | rowkit::accView);
    rowkit::FieldCollection &f = dv->Fields();
    const QString textBox = QStringLiteral("TextBox");
    // Key::parse gives an optional that is dereferenced at once, so the literal has to remain a
    // well-formed key.
    f.Add(QStringLiteral("TarafeSanadSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(*Key::parse(u"0.101")));
    f.Add(QStringLiteral("TarafeSanadCode"), textBox);
    f.Add(QStringLiteral("Dsc"), textBox)->SetCaption(QStringLiteral("نام طرف سند"));
    // The five kinds are separate flags and nothing here makes them exclude one another: one party
    // can be ticked both as IsForooshandeh and as IsMoshtari.
    f.Add(QStringLiteral("IsVahedeSherkat"), QStringLiteral("CheckBox (واحد شركت)"));
    f.Add(QStringLiteral("IsForooshandeh"), QStringLiteral("CheckBox (فروشنده)"));
    f.Add(QStringLiteral("IsTabadol"), QStringLiteral("CheckBox (تبادل)"));
    f.Add(QStringLiteral("IsMoshtari"), QStringLiteral("CheckBox (مشتري)"));
    f.Add(QStringLiteral("IsProjeh"), QStringLiteral("CheckBox (پروژه)"));
    f.Add(QStringLiteral("NoeVahedID"), QStringLiteral("DataCombo"));
    // The load comes last, once the table, rights and fields are set.
    dv->Refresh();

    mdlMain::CenterForm(this);
    EndsViews({DataViewTarafeSanad});
}

KEL_REGISTER_SCREEN(frmTarafeSanad);
