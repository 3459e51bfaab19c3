/*
 * Fits the earlier requests' list to permits and keeps a single window of it. permitsList supplies
 * the texts and the query; Open finds or makes the window, hands it the row, ticks the status and
 * runs it.
 */
#include "permits/screens/frmVMojavezOldV.h"

#include "permits/MojavezOldQuery.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {

// A QPointer turns null by itself when the window is destroyed, so the next Open makes a new one.
QPointer<frmVMojavezOldV> s_instance;

OldListDescription permitsList()
{
    OldListDescription d;
    d.formName = QStringLiteral("frmVMojavezOldV");
    d.caption = QStringLiteral("ليست مجوزهاي قبلي");
    d.dateCaption = QStringLiteral("تاريخ مجوز");
    d.kindLabel = QStringLiteral("نوع مجوز");
    d.columnCaptions = QStringLiteral(" |تاريخ مجوز| شماره مجوز|گروه كالا|كد كالا|شرح كالا| واحد|تعداد مجوز"
                                      "|تعداد تصويبي|توضيحات مجوز|توضيحات رديف مجوز|وضعيت مانده گيري")
                           .split(u'|');
    d.allStatusesOption = false;
    // The list's print was never offered.
    d.printOffered = false;
    d.query = permits::mojavezOldQuery;
    return d;
}

} // namespace

frmVMojavezOldV::frmVMojavezOldV(QWidget *parent) : frmVDarkhastOldV(permitsList(), parent) {}

frmVMojavezOldV *frmVMojavezOldV::Instance()
{
    return s_instance.data();
}

frmVMojavezOldV *frmVMojavezOldV::Open(QWidget *caller, int type, Key dep, Key kind, Key group, Key kala, Key row,
                                       int status, const QString &kindText, const QString &depText)
{
    Q_UNUSED(caller);
    frmVMojavezOldV *form = s_instance.data();
    const bool isNew = !form;
    if (isNew) {
        // Made without a parent, so it is not destroyed along with the screen that called it.
        form = new frmVMojavezOldV;
        s_instance = form;
    }
    form->takeRow(QString::number(type), dep, kind, group, kala, row, kindText, depText);
    // The option is found by its Vaziat property; if none matches, the earlier choice stays
    // ticked.
    for (QRadioButton *o : form->fraVaziat->findChildren<QRadioButton *>())
        if (o->property("Vaziat").toInt() == status)
            o->setChecked(true);
    form->showAndRun(isNew);
    return form;
}
