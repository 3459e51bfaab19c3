// The raw-material formula configuration of the structure screen: a formula
// names the raw material it makes, its number, execution date and status,
// saved straight to its table; its lines name component raw materials with
// an amount, whose percentage the save computes and nobody types.

#include "structures/screens/frmSakhtar_.h"

#include "db/Database.h"
#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdlUserspj.h"
#include "structures/GoodsChoices.h"
#include "structures/LabelRules.h"

#include <QGroupBox>

using namespace rowkit::Prompts;

// Sets up the formula list. fraVaziyat has to exist before this runs, because the status field is
// bound to that frame, and buildFormulaLines has to come after, because it attaches its own view
// to the DataViewSakhtar made here.
void frmSakhtar_::buildFormulas(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSakhtar = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSakhtar;
    dv->setObjectName(QStringLiteral("DVSakhtar"));
    dv->Init(grid, nullptr, commands, navigation, 143);
    dv->SetTableName(QStringLiteral("tSakhtarMavad"));
    dv->SetEditInGrid(true);
    dv->SetSQLOrderBy(QStringLiteral("tSakhtarMavad.SakhtarMavadSN"));
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSakhtarMavad")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SakhtarMavadSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"));
    // The same helper gives two goods conditions: false here for the material a formula makes,
    // true in buildFormulaLines for its components. The SQL and its parameters must be handed over
    // together, since one holds the values for the other.
    const suppliers::Condition made = structures::formulaGoods(false);
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"))->SetComboWhere(made.sql, made.params);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc as Vahed"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("واحد سنجش"));
    f.Add(QStringLiteral("FormulNo"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("شماره فرمول"));
    rowkit::Field *date = f.Add(QStringLiteral("EjraDate"), QStringLiteral("TextBox"), 2);
    date->SetCaption(QStringLiteral("تاريخ اجرا"));
    // Worked out once, while the screen is being built, not again for each new row.
    date->SetDefaultValue(Date_Module::TodayShamsi());
    rowkit::Field *status = f.Add(QStringLiteral("Vaziyat"), fraVaziyat);
    status->SetCaption(QStringLiteral("وضعيت"));
    status->SetOptionBase(1);
    status->SetDefaultValue(1);
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    addRegistrarFields(f);

    // Only the save is intercepted. cancel goes on by reference, so formulaSave can stop the
    // command; any other command passes with cancel untouched.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == rowkit::cmdSave)
            formulaSave(cancel);
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // The versionShown handler gets only the fetched flag; the record itself is dropped here, so
    // anything it needs from the row must be read from the view.
    connect(dv, &CXDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &, bool fetched) { versionShown(fetched); });
}

// Sets up the component lines of the formula. buildFormulas must have run first, since SetParent
// below takes the view it creates.
void frmSakhtar_::buildFormulaLines(QWidget *grid, QWidget *commands, QWidget *navigation)
{
    DataViewSakhtarHa = mdlTemplate::NewXDataView(gMainConnection, this);
    CXDataView *dv = DataViewSakhtarHa;
    dv->setObjectName(QStringLiteral("DVSakhtarHa"));
    dv->Init(grid, nullptr, commands, navigation, 79);
    dv->SetTableName(QStringLiteral("tSakhtarMavadHa"));
    dv->SetEditInGrid(true);
    dv->SetAccessRight(mdlUserspj::GetAccessRight(QStringLiteral("tSakhtarMavadHa")));
    rowkit::FieldCollection &f = dv->Fields();
    f.Add(QStringLiteral("SakhtarMavadHaSN"), QString(), gKeyFieldMode)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("SakhtarMavadID"), QStringLiteral("DataCombo"), 1);
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo <Disabled>"));
    rowkit::Field *material = f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    material->SetCaption(QStringLiteral("ماده اوليه"));
    const suppliers::Condition components = structures::formulaGoods(true);
    material->SetComboWhere(components.sql, components.params);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID->Dsc as Vahed"), QStringLiteral("DataCombo <Disabled>"))
        ->SetCaption(QStringLiteral("واحد سنجش"));
    f.Add(QStringLiteral("Meghdar"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("مقدار"));
    // Disabled for typing because formulaLineSave overwrites it from Meghdar at every save of a
    // line.
    f.Add(QStringLiteral("Darsad"), QStringLiteral("TextBox <Disabled>"))->SetCaption(QStringLiteral("درصد"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"))->SetCaption(QStringLiteral("توضيحات"));
    // Ties the lines to the formula view; SakhtarMavadID above is the column that holds the
    // formula a line belongs to.
    dv->SetParent(DataViewSakhtar);

    // The cancel argument is left unnamed on purpose of use: formulaLineSave only computes a value
    // and has no way to refuse the save.
    connect(dv, &CXDataView::CommandClick, this, [this](int command, bool &) {
        if (command == rowkit::cmdSave)
            formulaLineSave();
    });
    connect(dv, &CXDataView::AfterCommandClick, this, [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
}

// Lets a formula be saved only with an execution date. A date of blanks counts as missing because
// the text is trimmed first; the form of the date is not examined here. On the early return cancel
// keeps the value it came with.
void frmSakhtar_::formulaSave(bool &cancel)
{
    if (!DataViewSakhtar->CurrentRecord().text(u"EjraDate").trimmed().isEmpty())
        return;
    mdlTemplate::MsgBox(structures::kMsgFormulaDateRequired, Critical | MsgBoxRight | MsgBoxRtlReading,
                        QStringLiteral("خطا"));
    cancel = true;
}

// Recomputes Darsad from Meghdar just before a line is saved, so the two columns agree in the row
// that is written.
void frmSakhtar_::formulaLineSave()
{
    // The percentage of the amount as typed; a line edited without retyping
    // its amount shows it to four decimals, and keeps the stored one's.
    rowkit::FieldCollection &f = DataViewSakhtarHa->Fields();
    QVariant amount = f(QStringLiteral("Meghdar"))->Value();
    // The type of the value tells the cases apart: a QString is taken as typed and used as it
    // stands, while another type in state 2 is compared with the table's own amount.
    if (DataViewSakhtarHa->State() == 2 && amount.metaType() != QMetaType::fromType<QString>()) {
        const QVariant stored = gMainConnection->db().scalar(
            QStringLiteral("SELECT Meghdar FROM tSakhtarMavadHa WHERE SakhtarMavadHaSN = ?"),
            {DataViewSakhtarHa->CurrentRecord().value(u"SakhtarMavadHaSN")});
        const auto shown = Decimal::fromVariant(amount), kept = Decimal::fromVariant(stored);
        // The stored amount is used only if both values convert to Decimal and are equal. A
        // missing row or a null on either side leaves the amount from the field in place.
        if (shown && kept && *shown == *kept)
            amount = stored;
    }
    const std::optional<Decimal> percent = structures::formulaPercent(amount);
    // When no percentage can be worked out, a null goes into the field, so the percentage of an
    // earlier amount does not stay behind.
    f(QStringLiteral("Darsad"))->SetValue(percent ? QVariant::fromValue(*percent) : QVariant());
}
