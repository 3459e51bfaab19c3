/*
 * Drives one data view over several warehouse tables from a static list of tabs. The base form
 * gets captions and help paths from tabs(). SetUpTab then points the view at the table in the same
 * position, makes it view-only, and lets defineFields add that table's columns before the refresh
 * reads rows. The tab number is thus an index into kTabs and a case in defineFields, so moving or
 * inserting a tab means changing both in step.
 */
#include "suppliers/screens/frmAnbarCodes.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "shell/ScreenRegistry.h"

namespace {

struct AnbarTab {
    const char16_t *caption;
    const char16_t *table;
    const char16_t *orderBy;
    const char16_t *help;
};

// The order here sets the tab numbers: index 0 is the financial parties, 1 the units of measure
// and 2 the goods.
const AnbarTab kTabs[] = {
    {u"طرف حساب مالي", u"aTarafeSanad", u"TarafeSanadCode", u"Html\\Tarafhesab Mali.htm"},
    {u"واحدهاي سنجش", u"aVahedeSanjesh", u"Dsc", u"Html\\Vahed Sanjesh.htm"},
    {u"كالا ", u"aKala", u"KalaCode", u"Html\\Kala.htm"},
};

QString text(const char16_t *s)
{
    // With no length given, fromUtf16 reads up to the terminating zero, which the literals in
    // kTabs have.
    return QString::fromUtf16(s);
}

QList<TabbedViewForm::Tab> tabs()
{
    QList<TabbedViewForm::Tab> l;
    for (const AnbarTab &t : kTabs)
        l.append({text(t.caption), text(t.help)});
    return l;
}

} // namespace

// The base is constructed before the member, so view() can already be called in the initialiser.
// The pointer is const: every tab reuses the same view.
frmAnbarCodes::frmAnbarCodes(QWidget *parent)
    : TabbedViewForm(QStringLiteral("frmAnbarCodes"), QStringLiteral("اطلاعات پايه مربوط به انبار"), tabs(), 223,
                     parent),
      DataViewAnbarCodes(view())
{}

void frmAnbarCodes::SetUpTab(int tab)
{
    DataViewAnbarCodes->SetTableName(text(kTabs[tab].table));
    DataViewAnbarCodes->SetSQLOrderBy(text(kTabs[tab].orderBy));
    // The warehouse tables are never written here.
    DataViewAnbarCodes->SetAccessRight(rowkit::accView);
    // The columns belong to the table set above and have to be in place before Refresh.
    defineFields(tab);
    DataViewAnbarCodes->SetEditInGrid(true);
    DataViewAnbarCodes->Refresh();
}

void frmAnbarCodes::defineFields(int tab)
{
    rowkit::FieldCollection &f = DataViewAnbarCodes->Fields();
    const QVariant newKey = QVariant::fromValue(Key::parse(u"0.101").value());
    const QString textBox = QStringLiteral("TextBox");
    switch (tab) {
    case 0: {
        f.Add(QStringLiteral("TarafeSanadSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        f.Add(QStringLiteral("TarafeSanadCode"), textBox);
        f.Add(QStringLiteral("Dsc"), textBox);
        f.Add(QStringLiteral("IsVahedeSherkat"), QStringLiteral("CheckBox (واحد شركت)"));
        f.Add(QStringLiteral("IsForooshandeh"), QStringLiteral("CheckBox (فروشنده)"));
        f.Add(QStringLiteral("IsTabadol"), QStringLiteral("CheckBox (تبادل)"));
        f.Add(QStringLiteral("IsMoshtari"), QStringLiteral("CheckBox (مشتري)"));
        f.Add(QStringLiteral("IsProjeh"), QStringLiteral("CheckBox (وضعيت)"))->SetCaption(QStringLiteral("وضعيت"));
        f.Add(QStringLiteral("NoeVahedID"), textBox, 1);
        f.Add(QStringLiteral("MarkazeArzeshID"), textBox, 1);
        // This is the column of the line above once more; the alias gives the second field a name
        // of its own.
        f.Add(QStringLiteral("MarkazeArzeshID as MarkazeArzeshID2"), textBox, 1);
        break;
    }
    case 1:
        f.Add(QStringLiteral("VahedeSanjeshSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        f.Add(QStringLiteral("VahedeSanjeshCode"), textBox);
        f.Add(QStringLiteral("Dsc"), textBox);
        break;
    case 2: {
        f.Add(QStringLiteral("KalaSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
        f.Add(QStringLiteral("KalaCode"), textBox);
        f.Add(QStringLiteral("Dsc"), textBox);
        f.Add(QStringLiteral("VahedeSanjeshID"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("GorooheKalaID->Dsc"), QStringLiteral("DataCombo"));
        f.Add(QStringLiteral("NoeKalaID"), textBox, 1);
        // The warehouse stores these states from 1 on.
        f.Add(QStringLiteral("NoeAmaliat"), QStringLiteral("Frame (عادي,براساس تاريخ مصرف)"), 1)->SetOptionBase(1);
        f.Add(QStringLiteral("Moshakhasat"), textBox, 1);
        // With an option base of 1 the choices are numbered 1 for internal, 2 for external and 3
        // for both.
        f.Add(QStringLiteral("ManbaeTahiyeh"), QStringLiteral("Frame ( داخلي , خارجي , هردو )"))->SetOptionBase(1);
        f.Add(QStringLiteral("IsActive"), QStringLiteral("Frame ( فعال , غير فعال موقت , غير فعال نهايي )"))
            ->SetOptionBase(1);
        break;
    }
    }
}

KEL_REGISTER_SCREEN(frmAnbarCodes);
