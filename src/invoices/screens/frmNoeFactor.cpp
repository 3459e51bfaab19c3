/*
 * Builds a two-level table editor in one constructor: a main grid over tNoeFactor and, under it,
 * an in-grid editor over tNoeFactorXKelvandar. The second view has the first as its parent, so the
 * unit rows belong to the type selected above. Both views get the same six flag columns from one
 * helper, which keeps their captions and defaults alike. The fields of both are declared before
 * either view is first shown or refreshed.
 */
#include "invoices/screens/frmNoeFactor.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/GridBox.h"
#include "framework/mdlTemplate.h"
#include "invoices/InvoiceRules.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The caption is decoded as UTF-8 because it is Persian text in a plain char literal, while the
// column name is plain ASCII. A flag's default is 1 or 0, so a new row starts with the four
// requirements ticked and the last two clear.
rowkit::Field *flag(rowkit::FieldCollection &f, const char *column, const char *caption, int mode, int byDefault)
{
    rowkit::Field *field = f.Add(QString::fromLatin1(column), QStringLiteral("CheckBox"), mode);
    field->SetCaption(QString::fromUtf8(caption));
    field->SetDefaultValue(byDefault);
    return field;
}

// The requirement flags of a type or of its row in a unit; `mode` 1 on the
// types' own flags.
void addFlags(rowkit::FieldCollection &f, int mode)
{
    flag(f, "FactorHa", "رديف فاکتور", mode, 1);
    flag(f, "Sanad", "سند انبار", mode, 1);
    flag(f, "Amaliat", "عمليات", mode, 1);
    flag(f, "Sefaresh", "سفارش", mode, 1);
    flag(f, "KalaText", "متن کالا", mode, 0);
    flag(f, "Disabled", "غير فعال", mode, 0);
}

} // namespace

frmNoeFactor::frmNoeFactor(QWidget *parent) : ViewScreen(parent, QStringLiteral("Html\\Noe Factor.htm"))
{
    DataViewNoeFactor =
        makeTableGrid(QStringLiteral("frmNoeFactor"), QStringLiteral("فرم انواع فاکتور"), 207,
                      QStringLiteral("tNoeFactor"), QStringLiteral("tNoeFactor"), picGrid, picCommands, picNavigation);
    CXDataView *types = DataViewNoeFactor;
    // The condition and its bound values come as a pair and must be handed to SetWhere together,
    // or the placeholders would lack their values.
    const invoices::Fragment purchaseTypes = invoices::notStoreMode(QStringLiteral("tNoeFactor.NoeFactorSN"));
    types->SetWhere(purchaseTypes.text, purchaseTypes.params);
    {
        rowkit::FieldCollection &f = types->Fields();
        f.Add(QStringLiteral("NoeFactorSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("Code"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("کد"));
        f.Add(QStringLiteral("Sharh"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("نوع فاکتور"));
        addFlags(f, 1);
        f.Add(QStringLiteral("Res2f"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("گروه سرجمع"));
        f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    }

    auto *label = new QLabel(QStringLiteral("شرايط استفاده نوع فاكتور در كلوندار"), this);
    QWidget *unitsBox = GridBox(this, &picGrid2, &picCommands2, nullptr);
    unitsBox->layout()->setContentsMargins(0, 0, 0, 0);
    // The cast is unchecked, so it relies on the base class having given this screen a
    // QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(label);
    layout->addWidget(unitsBox, 1);

    DataViewNoeFactorXKelvandar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *units = DataViewNoeFactorXKelvandar;
    units->Init(picGrid2, nullptr, picCommands2, nullptr, 15);
    units->SetTableName(QStringLiteral("tNoeFactorXKelvandar"));
    units->SetParent(types);
    units->SetEditInGrid(true);
    units->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tNoeFactorXKelvandar")));
    {
        rowkit::FieldCollection &f = units->Fields();
        f.Add(QStringLiteral("NoeFactorXKelvandarSN"), QString(), gKeyFieldMode)
            ->SetDefaultValue(QVariant::fromValue(gIdentifier));
        f.Add(QStringLiteral("NoeFactorID"), QString(), 1);
        f.Add(QStringLiteral("KelvandarID"), QStringLiteral("DataCombo"));
        addFlags(f, 0);
        f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    }
    // The parent grid is shown before the child is refreshed, as the child's rows depend on the
    // type that is current above.
    showTableGrid(types);
    units->Refresh();
    EndsViews({units});
}

KEL_REGISTER_SCREEN(frmNoeFactor);
