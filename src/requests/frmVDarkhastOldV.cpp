/*
 * Shows a window that lists earlier requests matching a request row handed in by the caller,
 * narrowed by a date range and a status. Open() reuses one window, stores the caller's keys, shows
 * the window and runs the query at once. cmdOk_Click() is where filter values become SQL; refresh,
 * print and the Excel export then work from what the viewer holds, not from the boxes on screen.
 * An OldListDescription supplies the name, captions, query and optional controls, so the same
 * window can serve another list. Clean-up runs once, on closing or on destruction, whichever comes
 * first.
 */
#include "requests/frmVDarkhastOldV.h"

#include "db/JalaliCalendar.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/frmShowHideCols.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Prompts.h"
#include "reports/FileSaved.h"
#include "requests/dsrDarkhastList.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// QPointer turns null by itself when the window is destroyed, so nothing has to reset it. Only
// Open() sets it; a window built directly through a constructor is not found here.
QPointer<frmVDarkhastOldV> s_instance;

// Captions are matched to grid columns by position and later joined with "|", so a caption must
// not contain that character.
const char16_t *const kCaptions[] = {
    u" ",           u"تاريخ درخواست", u" شماره درخواست", u"گروه كالا",        u"كد كالا",
    u"شرح كالا",    u" واحد",          u"تعداد درخواستي", u"تعداد تصويبي",     u"وضعيت",
    u"وضعيت مانده گيري", u"توضيحات درخواست", u"توضيحات رديف درخواست",
};

// Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a scope
// covers every way out of it.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

QLineEdit *box(QWidget *parent, const QString &name, bool readOnly)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    return b;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The plain window is the general one with a default description.
frmVDarkhastOldV::frmVDarkhastOldV(QWidget *parent) : frmVDarkhastOldV(OldListDescription(), parent) {}

frmVDarkhastOldV::frmVDarkhastOldV(OldListDescription description, QWidget *parent)
    : QWidget(parent), m_description(std::move(description))
{
    // A description without a query gets the standard one.
    if (!m_description.query)
        m_description.query = [](const requests::DarkhastOldFilter &f) { return requests::darkhastOldQuery(f); };
    // Captions are filled in separately from the query, so a description whose query returns other
    // columns must bring its own captions.
    if (m_description.columnCaptions.isEmpty())
        for (const char16_t *c : kCaptions)
            m_description.columnCaptions << QString::fromUtf16(c);
    // formName also becomes the prefix of the key under which column settings are kept, so
    // renaming a form loses touch with its saved columns.
    setObjectName(m_description.formName);
    setWindowTitle(m_description.caption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);

    // Both boxes are read-only: they show the caller's texts, and the filter uses the keys behind
    // them.
    txtNoeDarkhast = box(this, QStringLiteral("txtNoeDarkhast"), true);
    txtVahed = box(this, QStringLiteral("txtVahed"), true);

    fraDate = new QGroupBox(m_description.dateCaption, this);
    fraDate->setObjectName(QStringLiteral("fraDate"));
    txtFDate = box(fraDate, QStringLiteral("txtFDate"), false);
    txtTDate = box(fraDate, QStringLiteral("txtTDate"), false);
    auto *dates = new QHBoxLayout(fraDate);
    dates->addWidget(new QLabel(QStringLiteral("از "), fraDate));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("تا "), fraDate));
    dates->addWidget(txtTDate);

    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), this);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    auto *options = new QHBoxLayout(fraVaziat);
    // The address of the member pointer is stored, so the loop below can create each button and
    // assign it to its member.
    struct Option {
        QRadioButton **button;
        const char *name;
        const char16_t *caption;
        int vaziat;
    };
    // The last value is the status that Filter() reads back from the button's Vaziat property; 0
    // belongs to the choice of all statuses.
    const Option kOptions[] = {
        {&optAll, "optAll", u"همه حالات", 0},
        {&optNotTaeed, "optNotTaeed", u"تاييد نشده", 1},
        {&optNotTasvib, "optNotTasvib", u"تصويب نشده", 2},
        {&optTasvib, "optTasvib", u"تصويب شده", 4},
        {&optBatel, "optBatel", u"باطل شده", 6},
    };
    for (const Option &o : kOptions) {
        *o.button = new QRadioButton(QString::fromUtf16(o.caption), fraVaziat);
        (*o.button)->setObjectName(QString::fromLatin1(o.name));
        (*o.button)->setProperty("Vaziat", o.vaziat);
        options->addWidget(*o.button);
    }
    // Checked even when the description hides it, so the status starts at 0 until another button
    // is chosen. The buttons share one parent, which makes them exclude each other.
    optAll->setChecked(true);
    optAll->setVisible(m_description.allStatusesOption);

    cmdOk = button(this, QStringLiteral("cmdOk"), QStringLiteral("تاييد"));
    cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    CmdPrint = button(this, QStringLiteral("CmdPrint"), QStringLiteral("چاپ گزارش"));
    cmdExcel = button(this, QStringLiteral("cmdExcel"), QStringLiteral("EXCEL"));
    cmdShowHideCols = button(this, QStringLiteral("cmdShowHideCols"), QStringLiteral("نمايش ستونها"));
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    picMrpGrid = new QWidget(this);
    picMrpGrid->setObjectName(QStringLiteral("picMrpGrid"));
    picN = new QWidget(this);
    picN->setObjectName(QStringLiteral("picN"));

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(m_description.kindLabel, this), 0, 0);
    head->addWidget(txtNoeDarkhast, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("واحد متقاضي"), this), 1, 0);
    head->addWidget(txtVahed, 1, 1);
    auto *filters = new QHBoxLayout;
    filters->addLayout(head, 1);
    filters->addWidget(fraDate);
    filters->addWidget(fraVaziat);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdOk, cmdRefresh, CmdPrint, cmdExcel, cmdShowHideCols})
        buttons->addWidget(b);
    CmdPrint->setVisible(m_description.printOffered);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(picMrpGrid, 1);
    layout->addWidget(picN);

    // From the first day of this Jalali year to today.
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    // The date controls work on the line edits made above, and Filter() reads the dates from the
    // controls, not from the edits.
    FDateCtrl = new rowkit::DateCtrl(txtFDate, this);
    TDateCtrl = new rowkit::DateCtrl(txtTDate, this);
    FDateCtrl->SetValue(jalali::compose8(today.year, 1, 1));
    TDateCtrl->SetValue(jalali::compose8(today));

    // The list stays empty until "تاييد".
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    // The viewer gets the two empty panels as its places for the grid and for picN, so both must
    // exist by now.
    Viewer->Init(picMrpGrid, picN);
    // Connected before any query has run, so a signal raised during the first one already reaches
    // formatGrid().
    connect(Viewer, &CXViewer::GetGridProperties, this, &frmVDarkhastOldV::formatGrid);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, &frmVDarkhastOldV::cmdRefresh_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &frmVDarkhastOldV::CmdPrint_Click);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdShowHideCols, &QPushButton::clicked, this, &frmVDarkhastOldV::cmdShowHideCols_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);

    mdlMain::CenterForm(this);
    // Comes last, when all controls exist. unload() ends with RollbackTuning on the same window.
    ClsManiFest::ChangeCtlContainer(this, true);
}

// Covers a window deleted without being closed. The child objects still exist here, because Qt
// deletes them only in the base class destructor.
frmVDarkhastOldV::~frmVDarkhastOldV()
{
    unload();
}

frmVDarkhastOldV *frmVDarkhastOldV::Instance()
{
    return s_instance.data();
}

// Finds or creates the single window. The keys must be stored before showAndRun(), which queries
// straight away. A reused window keeps the dates and status the user last set, since takeRow()
// does not touch them.
frmVDarkhastOldV *frmVDarkhastOldV::Open(QWidget *caller, const QString &types, Key dep, Key kind, Key group,
                                         Key kala, Key row, const QString &kindText, const QString &depText)
{
    Q_UNUSED(caller);
    frmVDarkhastOldV *form = s_instance.data();
    const bool isNew = !form;
    if (isNew) {
        form = new frmVDarkhastOldV;
        s_instance = form;
    }
    form->takeRow(types, dep, kind, group, kala, row, kindText, depText);
    form->showAndRun(isNew);
    return form;
}

// The keys feed Filter(); the two texts are only displayed, so a wrong text would not change the
// result.
void frmVDarkhastOldV::takeRow(const QString &types, Key dep, Key kind, Key group, Key kala, Key row,
                               const QString &kindText, const QString &depText)
{
    pDarkhastType = types;
    pDepID = dep;
    pTKHadamatSN = kind;
    pGorooheKalaSN = group;
    pKalaSN = kala;
    pDarkhastHaSN = row;
    txtNoeDarkhast->setText(kindText);
    txtVahed->setText(depText);
}

// Places the window in the main window's MDI area, or shows it on its own when there is none, and
// then runs the query.
void frmVDarkhastOldV::showAndRun(bool isNew)
{
    mdiMain *main = mdiMain::instance();
    if (main && main->mdiArea()) {
        QMdiSubWindow *sub = SubWindows::place(main->mdiArea(), this);
        sub->show();
        sub->raise();
        // Only a new window is centred, so one the user has moved stays where it is.
        if (isNew)
            mdlMain::CenterForm(this);
        main->mdiArea()->setActiveSubWindow(sub);
    } else {
        show();
        raise();
        activateWindow();
    }
    setFocus();
    // The result is dropped: on a bad date cmdOk_Click() has already told the user.
    cmdOk_Click();
}

// Fixed key for the plain window, usable without an instance. It matches colsOptionName() only as
// long as the default formName is the same text.
QString frmVDarkhastOldV::ColsOptionName()
{
    return QStringLiteral("frmVDarkhastOldV\\0");
}

QString frmVDarkhastOldV::colsOptionName() const
{
    return m_description.formName + QStringLiteral("\\0");
}

// Collects the stored keys and the current dates and status without checking them; cmdOk_Click()
// does the checking.
requests::DarkhastOldFilter frmVDarkhastOldV::Filter() const
{
    requests::DarkhastOldFilter f;
    f.types = pDarkhastType;
    f.depID = pDepID;
    f.tkhadamatSN = pTKHadamatSN;
    f.gorooheKalaSN = pGorooheKalaSN;
    f.kalaSN = pKalaSN;
    f.darkhastHaSN = pDarkhastHaSN;
    f.fromDate = FDateCtrl->Value();
    f.toDate = TDateCtrl->Value();
    for (QRadioButton *o : {optAll, optNotTaeed, optNotTasvib, optTasvib, optBatel})
        if (o->isChecked())
            f.vaziat = o->property("Vaziat").toInt();
    return f;
}

// Returns true only when a query was run. A bad or missing date leaves the previous list standing,
// while an unusable type list empties it.
bool frmVDarkhastOldV::cmdOk_Click()
{
    using namespace rowkit::Prompts;
    const requests::DarkhastOldFilter filter = Filter();
    // A date typed wrong is said so, not taken for a missing one.
    for (const auto &[ctrl, label] : {std::pair{FDateCtrl, QStringLiteral("از تاريخ")},
                                      std::pair{TDateCtrl, QStringLiteral("تا تاريخ")}}) {
        if (!ctrl->IsValid()) {
            mdlTemplate::MsgBox(QStringLiteral("%1 «%2» معتبر نيست").arg(label, ctrl->Text().trimmed()),
                                Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
            return false;
        }
    }
    if (filter.fromDate.trimmed().isEmpty()) {
        mdlTemplate::MsgBox(QStringLiteral("از تاريخ مشخص نشده است\n"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        return false;
    }
    if (filter.toDate.trimmed().isEmpty()) {
        mdlTemplate::MsgBox(QStringLiteral("تا تاريخ مشخص نشده است\n"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        return false;
    }
    const std::optional<requests::DarkhastOldQuery> query = m_description.query(filter);
    if (!query) {
        // A caller's fault: the type text must be numbers separated by commas.
        mdlTemplate::LogStr(objectName() + QStringLiteral(": types not a list of numbers: ") + pDarkhastType);
        // Clears the rows of an earlier query, which would otherwise look like the answer to this
        // one.
        Viewer->SetDataSource(db::RecordSet());
        return false;
    }
    // Set only after the checks, so the message boxes above appear with the normal cursor.
    WaitCursor wait;
    Viewer->SetSelect(query->sql, query->params);
    Viewer->Refresh();
    return true;
}

// Runs the last accepted query again for fresh data. Dates or a status changed since then have no
// effect until cmdOk is pressed.
void frmVDarkhastOldV::cmdRefresh_Click()
{
    // Nothing to repeat before the first successful query.
    if (Viewer->SQLSelect().isEmpty())
        return;
    WaitCursor wait;
    Viewer->Refresh();
}

void frmVDarkhastOldV::CmdPrint_Click()
{
    // The request-list designer over the list's own query.
    if (m_description.printOffered && !Viewer->SQLSelect().isEmpty())
        requests::ShowRequestList(QStringLiteral("dsrDarkhastList"), Viewer->Sql(), Viewer->SqlParams());
}

// Returns false both when the user cancels the file choice and when saving fails; only the failure
// shows a message.
bool frmVDarkhastOldV::cmdExcel_Click()
{
    using namespace rowkit::Prompts;
    const QString filter = QStringLiteral("Excel Format (*.xlsx)|*.xlsx");
    // The main window's own file dialog is used when there is one; otherwise the general one opens
    // over this window.
    const QString file = mdiMain::instance()
                             ? mdiMain::instance()->GetFileName_PJ(filter, QStringLiteral(".xlsx"), false)
                             : saveFileName(QString(), QStringLiteral("Excel Format (*.xlsx)"), QString(), this);
    if (file.isEmpty())
        return false;
    bool saved = false;
    {
        // The inner block ends the wait cursor before either message below is shown.
        WaitCursor wait;
        saved = Viewer->Grid()->SaveGrid(file);
    }
    if (saved)
        reports::TellFileSaved(file, QStringLiteral("EXCEL"), this);
    else
        mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره نشد"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    return saved;
}

void frmVDarkhastOldV::cmdShowHideCols_Click()
{
    // Uses the same key as formatGrid(), which is how a choice made here comes back when the grid
    // is next formatted.
    frmShowHideCols::Choose(Viewer->Grid(), colsOptionName(), this);
}

// Sets up the grid when the viewer asks for it. The order counts: captions and font come before
// AutoSize, which measures them, and the user's saved columns are loaded last so that automatic
// widths do not replace them.
void frmVDarkhastOldV::formatGrid()
{
    rowkit::Grid *g = Viewer->Grid();
    g->SetFormatString(m_description.columnCaptions.join(u'|'));
    g->SetAllowSelection(false);
    g->SetAllowUserFreezing(3);
    g->SetAllowUserResizing(3);
    g->SetExplorerBar(rowkit::ebSortShowMove);
    g->SetSelectionMode(rowkit::smByRow);
    g->SetBackColorFrozen(QColor(255, 224, 192));
    g->SetFocusRect(1);
    g->setFont(QFont(QStringLiteral("Tahoma"), 9));
    g->AutoSize(0, -1);
    frmShowHideCols::LoadColsSetting(g, colsOptionName());
}

void frmVDarkhastOldV::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys move to the next control, as Tab would, and go no further; other keys get
    // the normal handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shuts down the date controls and the viewer, then undoes the tuning.
void frmVDarkhastOldV::unload()
{
    // Closing leads here twice, first from closeEvent() and then from the destructor, because the
    // window deletes itself on close. The flag makes the second call do nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (FDateCtrl)
        FDateCtrl->Done();
    if (TDateCtrl)
        TDateCtrl->Done();
    if (Viewer)
        Viewer->Done();
    ClsManiFest::RollbackTuning(this);
}

void frmVDarkhastOldV::closeEvent(QCloseEvent *event)
{
    // Runs before the base class handles the event, while the controls are still in place.
    unload();
    QWidget::closeEvent(event);
}
