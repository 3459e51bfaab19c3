/*
 * Builds a one-grid editor for the table tNoeAmaliat. makeTableGrid supplies the view and its
 * three host widgets, the constructor adds the key, code, name, state and note fields, and
 * showTableGrid comes last, when the field list is complete.
 */
#include "suppliers/screens/frmNoeAmaliat.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "shell/ScreenRegistry.h"

frmNoeAmaliat::frmNoeAmaliat(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Noe Amalyat.htm"))
{
    DataViewNoeAmaliat = makeTableGrid(QStringLiteral("frmNoeAmaliat"), QStringLiteral("فرم انواع عمليات"), 207,
                                       QStringLiteral("tNoeAmaliat"), QStringLiteral("tNoeAmaliat"), picGrid,
                                       picCommands, picNavigation);
    CXDataView *dv = DataViewNoeAmaliat;
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("NoeAmaliatSN"), QString(), gKeyFieldMode)->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("NoeAmaliatCode"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("كد عمليات"));
    f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("عمليات"));
    rowkit::Field *state = f.Add(QStringLiteral("res2f"), QStringLiteral("Frame(فعال,غيرفعال)"));
    state->SetCaption(QStringLiteral("وضعيت"));
    // Numbering starts at 1, so the two choices stand for 1 and 2, and the default of 1 preselects
    // the first, فعال.
    state->SetOptionBase(1);
    state->SetDefaultValue(1);
    f.Add(QStringLiteral("Description"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    showTableGrid(dv);
}

KEL_REGISTER_SCREEN(frmNoeAmaliat);
