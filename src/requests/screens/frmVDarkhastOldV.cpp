/*
 * Lists the requests made earlier for one request row that another screen hands over, in a window
 * that is reused as long as it lives. Open stores the row's keys and texts through takeRow, then
 * showAndRun brings the window up and runs the list; that order matters, as the query is made from
 * the stored members. Filter joins those members with the dates and the status buttons, and
 * composeQuery passes the result to the query function of the description. The description also
 * carries the window's texts, so a derived list can change them without new code here.
 */
#include "requests/screens/frmVDarkhastOldV.h"

#include "framework/CXViewer.h"
#include "framework/mdlTemplate.h"
#include "requests/prints/dsrDarkhastList.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

namespace {

// Does not own the form. QPointer turns null by itself when the form is destroyed, so the next
// Open builds a new one instead of using a dead pointer.
QPointer<frmVDarkhastOldV> s_instance;

// Captions go by position, the first being blank; they are used only when a description brings
// none of its own.
const char16_t *const kCaptions[] = {
    u" ",
    u"تاريخ درخواست",
    u" شماره درخواست",
    u"گروه كالا",
    u"كد كالا",
    u"شرح كالا",
    u" واحد",
    u"تعداد درخواستي",
    u"تعداد تصويبي",
    u"وضعيت",
    u"وضعيت مانده گيري",
    u"توضيحات درخواست",
    u"توضيحات رديف درخواست",
};

QLineEdit *box(QWidget *parent, const QString &name, bool readOnly)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    return b;
}

// The chooser name is the form name plus a backslash and 0. For the default description this gives
// the same text as ColsOptionName, so the two must change together.
QueryScreenDesign designOf(const OldListDescription &d)
{
    QueryScreenDesign design;
    design.formName = d.formName;
    design.caption = d.caption;
    design.dateCaption = d.dateCaption;
    design.columnCaptions = d.columnCaptions;
    design.chooserName = d.formName + QStringLiteral("\\0");
    design.printOffered = d.printOffered;
    design.prints = d.printOffered;
    return design;
}

// Fills only what is missing, so a derived list keeps its own query and captions, and running it
// twice on a description gives the same result.
OldListDescription completed(OldListDescription d)
{
    if (!d.query)
        d.query = [](const requests::DarkhastOldFilter &f) { return requests::darkhastOldQuery(f); };
    if (d.columnCaptions.isEmpty())
        for (const char16_t *c : kCaptions)
            d.columnCaptions << QString::fromUtf16(c);
    return d;
}

} // namespace

frmVDarkhastOldV::frmVDarkhastOldV(QWidget *parent) : frmVDarkhastOldV(OldListDescription(), parent) {}

// The base class is built before m_description, so the first completed call must take a copy;
// moving there would leave an emptied description for the member.
frmVDarkhastOldV::frmVDarkhastOldV(OldListDescription description, QWidget *parent)
    : QueryScreen(designOf(completed(description)), parent), m_description(completed(std::move(description)))
{
    txtNoeDarkhast = box(this, QStringLiteral("txtNoeDarkhast"), true);
    txtVahed = box(this, QStringLiteral("txtVahed"), true);

    fraVaziat = new QGroupBox(QStringLiteral("وضعيت"), this);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    auto *options = new QHBoxLayout(fraVaziat);
    struct Option {
        QRadioButton **button;
        const char *name;
        const char16_t *caption;
        int vaziat;
    };
    // The status code travels on the button as the property "Vaziat", which Filter reads back. A
    // new button needs a line here and a place in Filter's list.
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
    // Checked even when hidden: the filter then carries status 0 until another button is chosen.
    optAll->setChecked(true);
    optAll->setVisible(m_description.allStatusesOption);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(m_description.kindLabel, this), 0, 0);
    head->addWidget(txtNoeDarkhast, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("واحد متقاضي"), this), 1, 0);
    head->addWidget(txtVahed, 1, 1);
    filterPanel()->insertLayout(0, head, 1);
    filterPanel()->addWidget(fraVaziat);
}

frmVDarkhastOldV *frmVDarkhastOldV::Instance()
{
    return s_instance.data();
}

frmVDarkhastOldV *frmVDarkhastOldV::Open(QWidget *caller, const QString &types, Key dep, Key kind, Key group, Key kala,
                                         Key row, const QString &kindText, const QString &depText)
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

// Centres only a new window, so one the user has moved keeps its place, but runs the list on each
// call because the row may be another one.
void frmVDarkhastOldV::showAndRun(bool isNew)
{
    mdiMain *main = mdiMain::instance();
    if (main && main->mdiArea()) {
        QMdiSubWindow *sub = SubWindows::place(main->mdiArea(), this);
        sub->show();
        sub->raise();
        if (isNew)
            mdlMain::CenterForm(this);
        main->mdiArea()->setActiveSubWindow(sub);
    } else {
        show();
        raise();
        activateWindow();
    }
    setFocus();
    cmdOk_Click();
}

QString frmVDarkhastOldV::ColsOptionName()
{
    return QStringLiteral("frmVDarkhastOldV\\0");
}

// The checked button decides the status: with optTasvib checked, vaziat becomes 4. With none
// checked it keeps the filter's own default.
requests::DarkhastOldFilter frmVDarkhastOldV::Filter() const
{
    requests::DarkhastOldFilter f;
    f.types = pDarkhastType;
    f.depID = pDepID;
    f.tkhadamatSN = pTKHadamatSN;
    f.gorooheKalaSN = pGorooheKalaSN;
    f.kalaSN = pKalaSN;
    f.darkhastHaSN = pDarkhastHaSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    for (QRadioButton *o : {optAll, optNotTaeed, optNotTasvib, optTasvib, optBatel})
        if (o->isChecked())
            f.vaziat = o->property("Vaziat").toInt();
    return f;
}

// Without a query the grid is emptied, so that the rows of the former request row are not taken
// for the answer to this one.
std::optional<db::ReportQuery> frmVDarkhastOldV::composeQuery()
{
    std::optional<requests::DarkhastOldQuery> query = m_description.query(Filter());
    if (!query) {
        // A caller's fault: the type text must be numbers separated by commas.
        mdlTemplate::LogStr(objectName() + QStringLiteral(": types not a list of numbers: ") + pDarkhastType);
        Viewer->SetDataSource(db::RecordSet());
    }
    return query;
}

// Takes the text and parameters from the viewer, not from the controls, so dates changed since the
// last run do not reach the print.
void frmVDarkhastOldV::CmdPrint_Click()
{
    // The request-list designer over the list's own query.
    if (m_description.printOffered && !Viewer->SQLSelect().isEmpty())
        requests::ShowRequestList(QStringLiteral("dsrDarkhastList"), Viewer->Sql(), Viewer->SqlParams());
}
