/*
 * Edits a set of code tables through one shared data view, which is set up again for each tab.
 * SetUpTab takes the table from kTabs, asks for the user's rights on that table, defines its
 * columns and then refreshes. The small helpers in the unnamed namespace add a field together with
 * its caption and, where it has one, its default or option base. Tab numbers link kTabs to the
 * switch in defineFields, so both have to keep the same order.
 */
#include "suppliers/screens/frmCodes.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

namespace {

struct CodeTab {
    const char16_t *caption;
    const char16_t *table;
    const char16_t *help;
};

// A table name here also serves as the name under which the user's access right is looked up, so
// it has to suit both uses.
const CodeTab kTabs[] = {
    {u"خدمات پيمانكاران", u"tPKhadamat", u"Html\\Khadamat Paymankaran.htm"},
    {u"انوع هزينه هاي پرداختي", u"tHazineh", u"Html\\Noe Hazine.htm"},
    {u"انواع عوارض", u"tNoeAvarez", u"Html\\Noe Avarez.htm"},
    {u"پارامترهاي قرارداد", u"tGharardadParam", u"Html\\Parametr Gharardad.htm"},
    {u"انواع قرارداد", u"tNoeGharardad", u"Html\\Noe Gharadad.htm"},
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

void textBox(rowkit::FieldCollection &f, const QString &spec, const QString &caption, int mode = 0)
{
    f.Add(spec, QStringLiteral("TextBox"), mode)->SetCaption(caption);
}

void checkBox(rowkit::FieldCollection &f, const QString &column, const QString &caption)
{
    rowkit::Field *field = f.Add(column, QStringLiteral("CheckBox"));
    field->SetCaption(caption);
    // A new row starts with the box unticked, as 0, instead of without a value.
    field->SetDefaultValue(0);
}

// The base is the stored number of the first option; later options count up from it. The field is
// returned so that a caller can add a default.
rowkit::Field *optionFrame(rowkit::FieldCollection &f, const QString &spec, const QString &options,
                           const QString &caption, int base)
{
    rowkit::Field *field = f.Add(spec, options);
    field->SetCaption(caption);
    field->SetOptionBase(base);
    return field;
}

QList<TabbedViewForm::Tab> tabs()
{
    QList<TabbedViewForm::Tab> l;
    for (const CodeTab &t : kTabs)
        l.append({text(t.caption), text(t.help)});
    return l;
}

} // namespace

frmCodes::frmCodes(QWidget *parent)
    : TabbedViewForm(QStringLiteral("frmCodes"), QStringLiteral("اطلاعات پايه"), tabs(), 223, parent),
      DataViewCodes(view())
{}

void frmCodes::SetUpTab(int tab)
{
    setWindowTitle(text(kTabs[tab].caption));
    const QString table = text(kTabs[tab].table);
    DataViewCodes->SetTableName(table);
    // Rights are asked for per table, so the same user may edit one tab and only view, or not even
    // see, the next.
    const int mask = mdlUserspj::GetAccessRight(table);
    DataViewCodes->SetAccessRight(mask);
    defineFields(tab);
    DataViewCodes->SetEditInGrid(true);
    // Without the view bit the grid area is hidden. It is set on each tab change, so the grid
    // comes back on a tab the user may view.
    picGrid->setVisible((mask & rowkit::accView) != 0);
    DataViewCodes->Refresh();
}

void frmCodes::defineFields(int tab)
{
    rowkit::FieldCollection &f = DataViewCodes->Fields();
    const QVariant newKey = QVariant::fromValue(Key::parse(u"0.111").value());
    switch (tab) {
    case 0:
        f.Add(QStringLiteral("PKhadamatSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        f("PKhadamatSN")->SetCaption(QStringLiteral("كد نوع خدمات"));
        textBox(f, QStringLiteral("Sharh"), QStringLiteral("خدمات پيمانكاران"));
        break;
    case 1:
        f.Add(QStringLiteral("HazinehSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        textBox(f, QStringLiteral("Sharh"), QStringLiteral("نوع هزينه"));
        // Base 1 makes active 1 and inactive 2, so the default of 1 proposes an active cost type.
        optionFrame(f, QStringLiteral("Res2f"), QStringLiteral("Frame(فعال ,غير فعال)"), QStringLiteral("وضعيت"), 1)
            ->SetDefaultValue(1);
        checkBox(f, QStringLiteral("IN_Factor"), QStringLiteral("فاكتور"));
        checkBox(f, QStringLiteral("IN_Gharardad"), QStringLiteral("قرارداد"));
        checkBox(f, QStringLiteral("IN_Ghaleb"), QStringLiteral("قالب"));
        checkBox(f, QStringLiteral("IN_DarkhastCheck"), QStringLiteral("درخواست چك"));
        break;
    case 2:
        f.Add(QStringLiteral("NoeAvarezSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        textBox(f, QStringLiteral("Sharh"), QStringLiteral("نوع عوارض"));
        textBox(f, QStringLiteral("Darsad"), QStringLiteral("درصد"));
        // Base 0 here makes no 0 and yes 1. The aliases on this tab give the general-purpose res
        // columns names that tell their use.
        optionFrame(f, QStringLiteral("res2f as rial"), QStringLiteral("Frame(خير,بلي)"),
                    QStringLiteral("تاثير در ريال انبار؟"), 0);
        textBox(f, QStringLiteral("res1f as Moin"), QStringLiteral("حساب معين"));
        textBox(f, QStringLiteral("res3f as tafsili"), QStringLiteral("حساب تفصيلي"));
        break;
    case 3:
        f.Add(QStringLiteral("GharardadParamSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        textBox(f, QStringLiteral("Sharh"), QStringLiteral("پارامتر قرارداد"));
        textBox(f, QStringLiteral("GharardadParamNO"), QStringLiteral("كد پارامتر قرارداد"), 1);
        break;
    case 4:
        f.Add(QStringLiteral("NoeGharardadSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        textBox(f, QStringLiteral("Sharh"), QStringLiteral("نوع قرارداد"));
        // Res2f is free text here, while the cost type tab uses a column of the same name for its
        // active state; the meaning goes with the table.
        textBox(f, QStringLiteral("Res2f"), QStringLiteral("گروه سرجمع"));
        break;
    }
}

KEL_REGISTER_SCREEN(frmCodes);
