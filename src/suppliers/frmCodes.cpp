/*
 * Shows the code tables in a single data view that is set up afresh for the tab chosen, with the
 * rights the user has on that table. Clicks and SetSelectedTab meet in tabClicked; switchTo does
 * the work or refuses, and on refusal the bar returns to m_shownTab. Screen tuning is rolled back
 * before the view changes and applied again after the rows are read. No tab is loaded until one is
 * selected, and m_setUpTab stays -1 until then.
 */
#include "suppliers/frmCodes.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The table name does double duty: it is the source of the rows and the name under which the
// access right is looked up.
struct CodeTab {
    const char16_t *caption;
    const char16_t *table;
    const char16_t *help;
};

// Array order is the tab order and must agree with the cases in defineFields; outside callers
// choose tabs by the same numbers through SelectedTab.
const CodeTab kTabs[] = {
    {u"خدمات پيمانكاران", u"tPKhadamat", u"Html\\Khadamat Paymankaran.htm"},
    {u"انوع هزينه هاي پرداختي", u"tHazineh", u"Html\\Noe Hazine.htm"},
    {u"انواع عوارض", u"tNoeAvarez", u"Html\\Noe Avarez.htm"},
    {u"پارامترهاي قرارداد", u"tGharardadParam", u"Html\\Parametr Gharardad.htm"},
    {u"انواع قرارداد", u"tNoeGharardad", u"Html\\Noe Gharadad.htm"},
};
constexpr int kTabCount = int(std::size(kTabs));

QString text(const char16_t *s) { return QString::fromUtf16(s); }

void textBox(rowkit::FieldCollection &f, const QString &spec, const QString &caption, int mode = 0)
{
    f.Add(spec, QStringLiteral("TextBox"), mode)->SetCaption(caption);
}

// The default of 0 gives a new row a definite unticked value when the user never touches the box.
void checkBox(rowkit::FieldCollection &f, const QString &column, const QString &caption)
{
    rowkit::Field *field = f.Add(column, QStringLiteral("CheckBox"));
    field->SetCaption(caption);
    field->SetDefaultValue(0);
}

// The base is the number of the first option: with base 1 the second option is 2, with base 0 it
// is 1. It has to match what the column stores. The field is returned so that the caller can add a
// default.
rowkit::Field *optionFrame(rowkit::FieldCollection &f, const QString &spec, const QString &options,
                           const QString &caption, int base)
{
    rowkit::Field *field = f.Add(spec, options);
    field->SetCaption(caption);
    field->SetOptionBase(base);
    return field;
}

} // namespace

frmCodes::frmCodes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCodes"));
    setWindowTitle(QStringLiteral("اطلاعات پايه"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    sstBase = new QTabWidget(this);
    sstBase->setObjectName(QStringLiteral("sstBase"));
    for (const CodeTab &t : kTabs)
        sstBase->addTab(new QWidget, text(t.caption));
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    picCommands = new QWidget(body);
    picGrid = new QWidget(body);
    picNavigation = new QWidget(body);
    bodyLayout->addWidget(picCommands);
    bodyLayout->addWidget(picGrid, 1);
    bodyLayout->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstBase);
    layout->addWidget(body, 1);

    DataViewCodes = mdlTemplate::NewXDataView(gMainConnection, this);
    DataViewCodes->Init(picGrid, nullptr, picCommands, picNavigation, 223);
    DataViewCodes->SetDetailBackGround(QColor(0, 0, 0));
    connect(DataViewCodes, &CXDataView::AfterCommandClick, this,
            [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Made after the addTab loop, whose first call emits currentChanged; connected earlier, the
    // slot would run before the view exists.
    connect(sstBase, &QTabWidget::currentChanged, this, &frmCodes::tabClicked);

    mdlMain::CenterForm(this);
}

frmCodes::~frmCodes()
{
    // The view may already have had Done from closeEvent; this call serves a form that is deleted
    // without a close.
    if (DataViewCodes)
        DataViewCodes->Done();
}

void frmCodes::SetSelectedTab(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    // When the bar already stands on the tab no signal would come, so the slot is called directly;
    // if that tab is set up already, switchTo returns at once and reloads nothing.
    if (sstBase->currentIndex() == tab)
        tabClicked(tab);
    else
        sstBase->setCurrentIndex(tab);
}

void frmCodes::tabClicked(int tab)
{
    if (m_puttingBack)
        return;
    if (switchTo(tab)) {
        m_shownTab = tab;
        return;
    }
    // The flag silences the currentChanged signal that this very call emits while the bar moves
    // back.
    m_puttingBack = true;
    sstBase->setCurrentIndex(m_shownTab);
    m_puttingBack = false;
}

bool frmCodes::switchTo(int tab)
{
    if (tab == m_setUpTab)
        return true;
    // This check comes before the rollback and the new title, so a refused switch leaves the
    // screen as it was.
    if (m_setUpTab >= 0 && !DataViewCodes->CanLostFocus())
        return false;
    // Undoes the tuning made for the previous tab before its fields are replaced;
    // ChangeCtlContainer at the end tunes the new ones. On the first set-up nothing has been tuned
    // by this form yet.
    ClsManiFest::RollbackTuning(this);
    DataViewCodes->ClearFilter();
    m_setUpTab = tab;
    setWindowTitle(text(kTabs[tab].caption));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString table = text(kTabs[tab].table);
    DataViewCodes->SetTableName(table);
    // A bit mask, read anew at each switch because rights may differ between tables. A user may
    // thus edit one tab and only view the next.
    const int mask = mdlUserspj::GetAccessRight(table);
    DataViewCodes->SetAccessRight(mask);
    defineFields(tab);
    DataViewCodes->SetEditInGrid(true);
    // Without the view bit the grid panel is hidden, but the tab still opens and the switch counts
    // as done. The next tab with the bit shows the panel again.
    picGrid->setVisible((mask & rowkit::accView) != 0);
    DataViewCodes->Refresh();
    QApplication::restoreOverrideCursor();
    // Comes last because it needs the controls of the new tab in place.
    ClsManiFest::ChangeCtlContainer(this, true);
    return true;
}

// Adds the fields of one tab. New keys here start from fraction 111, the fraction the demo data
// uses for its service keys. The spare columns Res1f, Res2f and Res3f mean something else in each
// table, so go by the caption and not by the column name.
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
        // Base 1 makes active 1 and inactive 2, so the default of 1 starts a new cost type as
        // active.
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
        // Here the same spare column is a no/yes answer from base 0: no is 0 and yes is 1. The
        // alias names the field by its use in this tab.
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
        // In this table Res2f is a grouping value typed in as text, not a status.
        textBox(f, QStringLiteral("Res2f"), QStringLiteral("گروه سرجمع"));
        break;
    }
}

void frmCodes::keyPressEvent(QKeyEvent *event)
{
    // The test on m_setUpTab keeps -1 from being used as an index before the first tab is set up.
    if (event->key() == Qt::Key_F1 && m_setUpTab >= 0) {
        mdlPublic::ShowHelp(this, text(kTabs[m_setUpTab].help));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCodes::closeEvent(QCloseEvent *event)
{
    // Done comes first, while the form and its panels are still whole; the deletion asked for by
    // WA_DeleteOnClose follows only after the close is accepted.
    if (DataViewCodes)
        DataViewCodes->Done();
    ClsManiFest::RollbackTuning(this);
    QWidget::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmCodes);
