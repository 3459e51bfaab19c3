/*
 * Supplies the parts the two supplier screens have in common. Two functions fill a view's field
 * collection, one connects the print command to the supplier report, and one gives the default
 * date. The functions keep no state of their own: they work on the view passed in and read globals
 * for keys, the current unit and the report manager. The fullRecord flag decides how much of a
 * supplier can be typed.
 */
#include "suppliers/screens/frmPeymankarShared.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "reports/CReportMan.h"
#include "shell/ReportManSetup.h"

namespace peymankarscreens {

// The system clock's day goes through mdlTemplate::ShamsiDate, so the calendar and the text form
// are decided there and not here.
QString today8()
{
    return mdlTemplate::ShamsiDate(os::Clock::today(), 0);
}

// Both modes add the same columns in the same order up to Res1f, and the full record then adds
// three more. Both callers have set the view's table to tPeymankar before, the table the join
// below starts from.
void addSupplierFields(CXDataView *view, bool fullRecord)
{
    const QString textBox = fullRecord ? QStringLiteral("TextBox") : QStringLiteral("TextBox <Disabled>");
    const QString combo = fullRecord ? QStringLiteral("DataCombo") : QStringLiteral("DataCombo <Disabled>");
    // Begins with a blank because it is appended to a control text: "CheckBox (فروشنده)" becomes
    // "CheckBox (فروشنده) <Disabled>". In a full record it adds nothing.
    const QString disabled = fullRecord ? QString() : QStringLiteral(" <Disabled>");
    // The party lives in the warehouse database: no foreign key to follow.
    view->AddJoin(QStringLiteral("tPeymankar"), 1, QStringLiteral("vw_aTarafeSanad"), QStringLiteral("TarafeSanadID"),
                  QStringLiteral("TarafeSanadSN"));
    rowkit::FieldCollection &f = view->Fields();
    const QVariant newKey = fullRecord ? QVariant::fromValue(*Key::parse(u"0.101")) : QVariant::fromValue(gIdentifier);
    f.Add(QStringLiteral("PeymankarSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
    f.Add(QStringLiteral("PeymankarNo"), textBox)->SetCaption(QStringLiteral("شماره"));
    f.Add(QStringLiteral("Sharh"), textBox)->SetCaption(QStringLiteral("عنوان"));
    f.Add(QStringLiteral("KelvandarID"), QString(), 1)->SetDefaultValue(QVariant::fromValue(gKelvandarSN));
    f.Add(QStringLiteral("TarafeSanadID->Dsc as TarafeSanad"), combo)->SetCaption(QStringLiteral("طرف حساب مالي"));
    // The same column carries a different caption per screen: پيمانكار in the full record,
    // otherwise تامين كننده followed by the disabled mark.
    f.Add(QStringLiteral("IsPeymankar"),
          QStringLiteral("CheckBox (%1)%2")
              .arg(fullRecord ? QStringLiteral("پيمانكار") : QStringLiteral("تامين كننده"), disabled));
    f.Add(QStringLiteral("IsForooshandeh"), QStringLiteral("CheckBox (فروشنده)") + disabled);
    f.Add(QStringLiteral("IsECoder"), QStringLiteral("CheckBox (صادر كننده كد اقتصادي)") + disabled);
    // Stays enabled in both modes. These are the fields frmPeymankar::saveContact sends, so a
    // change here may need one there.
    const QString contact = QStringLiteral("TextBox");
    f.Add(QStringLiteral("MasoolFamily"), contact)->SetCaption(QStringLiteral("نام خانوادگي مسئول"));
    f.Add(QStringLiteral("MasoolName"), contact, fullRecord ? 0 : 1);
    f.Add(QStringLiteral("Telephone"), contact, fullRecord ? 0 : 1);
    f.Add(QStringLiteral("Fax"), contact, fullRecord ? 0 : 1);
    f.Add(QStringLiteral("Mobile"), contact, fullRecord ? 0 : 1)->SetCaption(QStringLiteral("تلفن همراه"));
    f.Add(QStringLiteral("CodeEghtesadi"), textBox, fullRecord ? 0 : 1);
    f.Add(QStringLiteral("TedadeDastgah"), textBox, fullRecord ? 0 : 1);
    f.Add(QStringLiteral("Daftar"), contact, 1)->SetCaption(QStringLiteral("آدرس دفتر مركزي"));
    f.Add(QStringLiteral("Karkhaneh"), contact, 1)->SetCaption(QStringLiteral("آدرس كارخانه"));
    rowkit::Field *created = f.Add(QStringLiteral("Res1f"), fullRecord ? QStringLiteral("TextBox") : textBox, 2);
    created->SetCaption(QStringLiteral("تاريخ ايجاد"));
    if (fullRecord) {
        created->SetDefaultValue(today8());
        f.Add(QStringLiteral("IsPaidVat"), QStringLiteral("CheckBox (در فاكتور ماليات ميگيرد؟)"));
        f.Add(QStringLiteral("IsDiscountEqualVat"), QStringLiteral("CheckBox (در فاكتور تخفيف معادل ماليات ميدهد؟)"));
        f.Add(QStringLiteral("SalePriceWithVat"), QStringLiteral("CheckBox (قيمت مصرف كننده همراه با ماليات)"));
    }
}

// Adds the key, the supplier reference and the unit choice; the callers append the note, and one
// of them a status. The key default is a parameter because the two screens pass different values.
void addLinkFields(CXDataView *view, const QVariant &newKey)
{
    rowkit::FieldCollection &f = view->Fields();
    f.Add(QStringLiteral("KelvandarXPeymankarSN"), QString(), gKeyFieldMode)->SetDefaultValue(newKey);
    f.Add(QStringLiteral("PeymankarID"), QString(), 1);
    f.Add(QStringLiteral("KelvandarID"), QStringLiteral("DataCombo"))->SetCaption(QStringLiteral("واحد كلونداري"));
}

// The screen is the connection's context object, so Qt drops the handler when the screen is
// destroyed.
void printCardOnCommand8(CXDataView *view, QWidget *screen)
{
    QObject::connect(view, &CXDataView::CommandClick, screen, [view](int command, bool &) {
        if (command != rowkit::cmdPrint)
            return;
        // Called before the supplier is checked, so printing with no current supplier does nothing
        // instead of falling back to the default print.
        view->IgnoreDefaultAction();
        const QVariant supplier = view->CurrentRecord().value(u"PeymankarSN");
        if (supplier.isNull() || !supplier.isValid())
            return;
        // Run on every print, before gReportMan is read. If there is still no report manager, the
        // command ends without a message.
        mdlKelvandar::InitReportManBaseData();
        if (gReportMan)
            gReportMan->ShowReport(QStringLiteral("PeymankarInfo"), QString(), {supplier});
    });
}

} // namespace peymankarscreens
