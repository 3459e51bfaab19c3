/*
 * Puts one data view under a bar of tabs and points it at another table when the tab changes. A
 * click or SetSelectedTab leads to tabClicked, which lets switchTo set table, order, rights and
 * fields before Refresh. If the view may not be left, the bar goes back to the previous tab. The
 * constructor sets up no tab, so the opener has to select one, even the first. m_setUpTab names
 * the tab the view was last set up for, m_shownTab the one to return to.
 */
#include "suppliers/frmAnbarCodes.h"

#include "framework/CXDataView.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// What differs from tab to tab, apart from the fields, which defineFields adds.
struct AnbarTab {
    const char16_t *caption;
    const char16_t *table;
    const char16_t *orderBy;
    const char16_t *help;
};

// The position in this array is the tab number, the value of SelectedTab and the case number in
// defineFields, so a row moved or added here needs the same change there.
const AnbarTab kTabs[] = {
    {u"طرف حساب مالي", u"aTarafeSanad", u"TarafeSanadCode", u"Html\\Tarafhesab Mali.htm"},
    {u"واحدهاي سنجش", u"aVahedeSanjesh", u"Dsc", u"Html\\Vahed Sanjesh.htm"},
    {u"كالا ", u"aKala", u"KalaCode", u"Html\\Kala.htm"},
};
constexpr int kTabCount = int(std::size(kTabs));

QString text(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

frmAnbarCodes::frmAnbarCodes(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnbarCodes"));
    setWindowTitle(QStringLiteral("اطلاعات پايه مربوط به انبار"));
    setLayoutDirection(Qt::RightToLeft);
    // Closing deletes the form, so it must be created with new and no pointer to it may be used
    // after a close.
    setAttribute(Qt::WA_DeleteOnClose);

    sstBase = new QTabWidget(this);
    sstBase->setObjectName(QStringLiteral("sstBase"));
    // The pages stay empty and serve only to give the bar its tabs; the grid and its panels sit in
    // body below and are shared by all tabs.
    for (const AnbarTab &t : kTabs)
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

    DataViewAnbarCodes = mdlTemplate::NewXDataView(gMainConnection, this);
    DataViewAnbarCodes->Init(picGrid, nullptr, picCommands, picNavigation, 223);
    DataViewAnbarCodes->SetDetailBackGround(QColor(0, 0, 0));
    connect(DataViewAnbarCodes, &CXDataView::AfterCommandClick, this,
            [this](int) { ClsManiFest::ChangeCtlContainer_DataView(this); });
    // Connected after the tabs are added, because the first addTab already emits currentChanged.
    // Tab 0 is therefore current on the bar while m_setUpTab is still -1.
    connect(sstBase, &QTabWidget::currentChanged, this, &frmAnbarCodes::tabClicked);

    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

frmAnbarCodes::~frmAnbarCodes()
{
    // Covers a form destroyed without being closed. It runs before QWidget deletes the children,
    // so the panels given to Init still exist. After a close this is a second call of Done, as
    // closeEvent keeps the pointer.
    if (DataViewAnbarCodes)
        DataViewAnbarCodes->Done();
}

void frmAnbarCodes::SetSelectedTab(int tab)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    // setCurrentIndex emits nothing when the index stays the same, so selecting tab 0 on a new
    // form has to call tabClicked itself.
    if (sstBase->currentIndex() == tab)
        tabClicked(tab);
    else
        sstBase->setCurrentIndex(tab);
}

void frmAnbarCodes::tabClicked(int tab)
{
    if (m_puttingBack)
        return;
    if (switchTo(tab)) {
        m_shownTab = tab;
        return;
    }
    // setCurrentIndex emits currentChanged before it returns; the flag makes that nested
    // tabClicked leave at once instead of treating the way back as a new choice.
    m_puttingBack = true;
    sstBase->setCurrentIndex(m_shownTab);
    m_puttingBack = false;
}

bool frmAnbarCodes::switchTo(int tab)
{
    if (tab == m_setUpTab)
        return true;
    // Asked before anything is changed, so a refusal leaves the view on its old table. On the
    // first set-up there is no row to leave and the question is skipped.
    if (m_setUpTab >= 0 && !DataViewAnbarCodes->CanLostFocus())
        return false;
    DataViewAnbarCodes->ClearFilter();
    m_setUpTab = tab;

    // Override cursors stack up, so each path from here must reach the restore below; an early
    // return in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DataViewAnbarCodes->SetTableName(text(kTabs[tab].table));
    DataViewAnbarCodes->SetSQLOrderBy(text(kTabs[tab].orderBy));
    // The warehouse tables are never written here.
    DataViewAnbarCodes->SetAccessRight(rowkit::accView);
    defineFields(tab);
    DataViewAnbarCodes->SetEditInGrid(true);
    DataViewAnbarCodes->Refresh();
    QApplication::restoreOverrideCursor();
    return true;
}

// Adds the columns of one tab to the view. Each key column gets a default with whole part 0 and
// fraction 101. A tab number without a case would add no fields.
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
        // The same column a second time; the alias gives the second field a name of its own.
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
        f.Add(QStringLiteral("ManbaeTahiyeh"), QStringLiteral("Frame ( داخلي , خارجي , هردو )"))->SetOptionBase(1);
        // Not a yes/no flag despite its name: counted from 1, the choices are 1 active, 2 inactive
        // for now, 3 inactive for good.
        f.Add(QStringLiteral("IsActive"), QStringLiteral("Frame ( فعال , غير فعال موقت , غير فعال نهايي )"))
            ->SetOptionBase(1);
        break;
    }
    }
}

void frmAnbarCodes::keyPressEvent(QKeyEvent *event)
{
    // Until a tab is set up m_setUpTab is -1 and cannot index kTabs, so F1 then goes on to QWidget
    // like other keys.
    if (event->key() == Qt::Key_F1 && m_setUpTab >= 0) {
        mdlPublic::ShowHelp(this, text(kTabs[m_setUpTab].help));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmAnbarCodes::closeEvent(QCloseEvent *event)
{
    if (DataViewAnbarCodes)
        DataViewAnbarCodes->Done();
    ClsManiFest::RollbackTuning(this);
    QWidget::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmAnbarCodes);
