/*
 * Drives a modal dialog in which the filter of a data view is edited, applied, removed or saved
 * under a name. The handler set by Install builds the form on the stack; showing it runs Load,
 * which hooks the form and picFilter into the filter control and opens a second data view on
 * tFilterName. Conditions travel as one text: addFilter and updateFilter write the control's
 * FilterClip to a row, and TakeFilterOfRow puts it back into the control. Until Load has run
 * m_view is null and these three methods return without effect. The destructor takes the hooks out
 * again.
 */
#include "framework/frmFilter.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/FilterCtrl.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The two hooks belong together: the handler casts the view's filter control to the type the
// factory makes.
void frmFilter::Install()
{
    rowkit::CDataView::setFilterControlFactory(
        [](rowkit::CDataView &view) -> QObject * { return new rowkit::FilterCtrl(&view, &view); });
    rowkit::CDataView::setFilterHandler([](rowkit::CDataView &view) {
        // The cast gives null both for a missing control and for one of another type; the command
        // then shows nothing.
        auto *control = qobject_cast<rowkit::FilterCtrl *>(view.FilterCtrl());
        if (!control)
            return;
        // The top-level window of the grid becomes the parent, so the form is modal over the whole
        // screen; a view without a grid gives a form without a parent.
        QWidget *over = view.Grid() ? view.Grid()->window() : nullptr;
        // As a local object the form is destroyed when the handler returns, so the control is
        // released before the next Filter command.
        frmFilter form(control, over);
        form.exec();
    });
}

frmFilter::frmFilter(rowkit::FilterCtrl *control, QWidget *parent) : QDialog(parent), m_control(control)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("فيلتر"));
    setLayoutDirection(Qt::RightToLeft);

    fraFilter = new QGroupBox(QStringLiteral(" نام فيلتر "), this);
    fraFilter->setObjectName(QStringLiteral("fraFilter"));
    picGrid = new QWidget(fraFilter);
    picGrid->setObjectName(QStringLiteral("picGrid"));
    picDetails = new QWidget(fraFilter);
    picDetails->setObjectName(QStringLiteral("picDetails"));
    txtName = new QLineEdit(picDetails);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtFilterClip = new QLineEdit(picDetails);
    txtFilterClip->setObjectName(QStringLiteral("txtFilterClip"));
    // The editors in picDetails serve only as the bound fields of Name and FilterClip in Load; the
    // user types the name in txtFilterName.
    picDetails->hide();
    txtFilterName = new QLineEdit(fraFilter);
    txtFilterName->setObjectName(QStringLiteral("txtFilterName"));
    cmdAddFilter = new QPushButton(QStringLiteral("فيلتر جديد"), fraFilter);
    cmdAddFilter->setObjectName(QStringLiteral("cmdAddFilter"));
    cmdUpdateFilter = new QPushButton(QStringLiteral("تصحيح فيلتر"), fraFilter);
    cmdUpdateFilter->setObjectName(QStringLiteral("cmdUpdateFilter"));

    cmdFilter = new QPushButton(QStringLiteral("فيلتر"), this);
    cmdFilter->setObjectName(QStringLiteral("cmdFilter"));
    cmdUnfilter = new QPushButton(QStringLiteral("لغو فيلتر"), this);
    cmdUnfilter->setObjectName(QStringLiteral("cmdUnfilter"));
    cmdCancel = new QPushButton(QStringLiteral("بازگشت"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    picFilter = new QWidget(this);
    picFilter->setObjectName(QStringLiteral("picFilter"));

    auto *nameLine = new QHBoxLayout;
    nameLine->addWidget(txtFilterName, 1);
    nameLine->addWidget(cmdAddFilter);
    nameLine->addWidget(cmdUpdateFilter);
    auto *frame = new QVBoxLayout(fraFilter);
    frame->addWidget(picGrid, 1);
    frame->addWidget(picDetails);
    frame->addLayout(nameLine);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdFilter);
    buttons->addWidget(cmdUnfilter);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraFilter, 1);
    layout->addWidget(picFilter, 1);
    layout->addLayout(buttons);
    resize(560, 520);

    connect(cmdAddFilter, &QPushButton::clicked, this, &frmFilter::addFilter);
    connect(cmdUpdateFilter, &QPushButton::clicked, this, &frmFilter::updateFilter);
    connect(cmdFilter, &QPushButton::clicked, this, [this] {
        // A condition that cannot apply has been explained: the form stays
        // open for its correction.
        if (m_control && m_control->DataView() && !m_control->DoFilter())
            return;
        // Events already queued, such as repaints, are handled before the dialog closes.
        QCoreApplication::processEvents();
        accept();
    });
    connect(cmdUnfilter, &QPushButton::clicked, this, [this] {
        if (m_control)
            m_control->UnFilter();
        QCoreApplication::processEvents();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmFilter::~frmFilter()
{
    // The hooks are cleared only while they still point to this form, so a form that has since
    // taken over the control keeps its own. This must happen here, because picFilter is destroyed
    // after this body, with the other child widgets.
    if (m_control && m_control->FilterForm() == this) {
        m_control->SetFilterPictureBox(nullptr);
        m_control->SetFilterForm(nullptr);
    }
    // m_view was created without a parent, so the form owns it. It ends its work while picGrid and
    // picDetails still exist.
    if (m_view) {
        m_view->Done();
        delete m_view;
    }
}

// When Load found no view, m_loaded is still false and the next showing tries again.
void frmFilter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        Load();
}

void frmFilter::Load()
{
    if (m_loaded || !m_control || !m_control->DataView())
        return;
    // Set before the work below, so a call that arrives during loading returns at the first test
    // and no second m_view is made.
    m_loaded = true;
    rowkit::CDataView *filtered = m_control->DataView();
    m_control->SetFilterForm(this);
    m_control->SetFilterPictureBox(picFilter);

    picDetails->hide();
    // The saved filters are read through the main connection; the filtered view's own connection
    // serves only when there is no main one.
    rowkit::Connection *connection = gMainConnection ? gMainConnection : filtered->connection();
    m_view = new rowkit::CDataView(connection);
    m_view->Init(picGrid, picDetails, nullptr, nullptr, 15);
    m_view->SetTableName(QStringLiteral("tFilterName"));
    m_view->SetAccessRight(rowkit::accAll);
    // The values fill the placeholders in order, user first and then view id, so the list holds
    // only this user's filters for this view.
    m_view->SetWhere(QStringLiteral("tFilterName.UserID = ? AND tFilterName.DataViewID = ?"),
                     {mdlTemplate::UserID(), filtered->id()});
    rowkit::FieldCollection &f = m_view->Fields();
    // A new row takes its FilterNameSN from this default; addFilter sets the other four fields but
    // not this one.
    f.Add(QStringLiteral("FilterNameSN"), QString(), rowkit::fmNoGrid)
        ->SetDefaultValue(QVariant::fromValue(gIdentifier));
    f.Add(QStringLiteral("Name"), txtName);
    f.Add(QStringLiteral("UserID"), QString(), rowkit::fmNoGrid);
    f.Add(QStringLiteral("DataViewID"), QString(), rowkit::fmNoGrid);
    f.Add(QStringLiteral("FilterClip"), txtFilterClip, rowkit::fmNoGrid);
    // Filling the details copies the row's name to txtFilterName, so updateFilter starts from the
    // name already stored.
    connect(m_view, &rowkit::CDataView::FillDetailsWithData, this,
            [this](const rowkit::Record &record, bool) { txtFilterName->setText(record.text(u"Name")); });
    connect(m_view->Grid(), &rowkit::Grid::DblClick, this, [this](int row, int) { TakeFilterOfRow(row); });
    // Comes last, when the table, the condition, the fields and both connections are in place, so
    // details filled during this first read already reach txtFilterName.
    m_view->Refresh();
}

// Grid rows count the fixed rows and data rows do not, hence the two tests. With one fixed row,
// row 0 fails the first; a row that maps to 3 in a view of 3 data rows fails the second. The text
// only goes into the editor: the view is filtered when cmdFilter is clicked.
void frmFilter::TakeFilterOfRow(int gridRow)
{
    if (!m_view || !m_control || gridRow < m_view->Grid()->FixedRows()
        || m_view->Grid()->modelRowOf(gridRow) >= m_view->DataRows())
        return;
    m_control->SetFilterClip(m_view->FieldValue(QStringLiteral("FilterClip"), gridRow).toString());
}

void frmFilter::addFilter()
{
    const QString name = txtFilterName->text().trimmed();
    const QString clip = m_control ? m_control->FilterClip() : QString();
    // A clip that is not empty also proves that m_control was there, which the use of its DataView
    // below relies on.
    if (!m_view || name.isEmpty() || clip.isEmpty())
        return;
    if (!m_view->AddNew())
        return;
    rowkit::FieldCollection &f = m_view->Fields();
    f(QStringLiteral("Name"))->SetText(name);
    // The user and the view id are the same values that Load put into the condition, so the new
    // row belongs to the list shown.
    f(QStringLiteral("UserID"))->SetValue(mdlTemplate::UserID());
    f(QStringLiteral("DataViewID"))->SetValue(m_control->DataView()->id());
    f(QStringLiteral("FilterClip"))->SetValue(clip);
    // When the row cannot be stored, the entry begun by AddNew is given up.
    if (!m_view->Save())
        m_view->Abort();
}

// Overwrites the current row; its user and view id stay as they are. Name and conditions are
// written together, so renaming a filter also stores the conditions the editor holds at that
// moment.
void frmFilter::updateFilter()
{
    const QString name = txtFilterName->text().trimmed();
    const QString clip = m_control ? m_control->FilterClip() : QString();
    if (!m_view || name.isEmpty() || clip.isEmpty() || m_view->CurrentRow() < 0)
        return;
    if (!m_view->Edit())
        return;
    rowkit::FieldCollection &f = m_view->Fields();
    f(QStringLiteral("Name"))->SetText(name);
    f(QStringLiteral("FilterClip"))->SetValue(clip);
    if (!m_view->Save())
        m_view->Abort();
}

void frmFilter::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing the activation to another program closes the form.
    if (event->type() == QEvent::ActivationChange && m_loaded && isVisible() && !isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            // The test waits for the next turn of the event loop, since activation may only be
            // moving to another window of this program. activeWindow is null only when none of the
            // program's windows is active. With the form as its context, the timer is dropped if
            // the form is destroyed first.
            if (isVisible() && !QApplication::activeWindow())
                reject();
        });
}
