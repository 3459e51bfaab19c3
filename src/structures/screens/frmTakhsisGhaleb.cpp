/*
 * Runs the mould allocation and shows its outcome. The user picks a kind of goods, a code range
 * and a span of months; these choices are read when the plan list is queried, while the
 * calculation itself takes only the connection. A successful calculation fills the list and
 * enables the buttons that open the result screens, which are created on demand and held by
 * guarded pointers. Closing the screen closes those result screens first and then drops the
 * working tables, once. The free functions fill and read the choice boxes without depending on the
 * screen class.
 */
#include "structures/screens/frmTakhsisGhaleb.h"

#include "db/Database.h"
#include "framework/CXViewer.h"
#include "framework/ClsManiFest.h"
#include "db/JalaliCalendar.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/SubWindows.h"
#include "shell/mdlMain.h"
#include "shell/mdlPublic.h"
#include "structures/MouldAllocation.h"
#include "structures/screens/frmViewerTakhsis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace structures::allocation;
using namespace rowkit::Prompts;

namespace {

// NoInsert keeps text typed into an editable box out of its list. codeRangeOf depends on that: it
// accepts a code only if the list contains it.
QComboBox *box(QWidget *parent, const QString &name, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Offers the plan years around today's Jalali year and preselects the span from the current month
// to the end of the year.
void fillPeriodLists(QComboBox *year, QComboBox *fromMonth, QComboBox *toMonth)
{
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    const int current = today.year;
    year->clear();
    for (int y : planYears(current))
        year->addItem(QString::number(y));
    // A box that is not editable changes its selection only if the text is in its list, so a year
    // missing from planYears would leave the first entry selected.
    year->setCurrentText(QString::number(current));
    for (QComboBox *c : {fromMonth, toMonth}) {
        c->clear();
        c->addItems(monthNames());
    }
    // Months count from 1 and list rows from 0: month 7 selects row 6. The bound keeps the row
    // within 0 to 11, and row 11 below is the twelfth month.
    fromMonth->setCurrentIndex(qBound(0, today.month - 1, 11));
    toMonth->setCurrentIndex(11);
}

// Reads the two ends of a code range independently. An end that is blank, or holds text that is
// not exactly a listed code, yields no value: with 1200 listed, "1200" and "12" (not listed) give
// {1200, none}. The ends are not compared or swapped.
CodeRange codeRangeOf(QComboBox *from, QComboBox *to)
{
    const auto code = [](QComboBox *c) -> std::optional<qint64> {
        const QString text = c->currentText().trimmed();
        if (text.isEmpty() || c->findText(text) < 0)
            return std::nullopt;
        return text.toLongLong();
    };
    return {code(from), code(to)};
}

// Refills both range boxes with the goods of one kind. Any code chosen or typed before is lost,
// because each box is cleared and left blank.
void bindGoodsBoxes(QComboBox *from, QComboBox *to, GoodsKind kind)
{
    // Bottle adds only the first key, Cap only the second, and Both adds the two. No kind fails
    // both tests, so the IN list below has at least one entry.
    QVariantList kinds;
    if (kind != GoodsKind::Cap)
        kinds << QVariant::fromValue(Key::parse(u"7.101").value());
    if (kind != GoodsKind::Bottle)
        kinds << QVariant::fromValue(Key::parse(u"8.101").value());
    // One placeholder is written for each key, so Both gives "IN (?, ?)" and the parameter count
    // always matches.
    const db::RecordSet rs = gMainConnection->db().query(
        QStringLiteral("SELECT KalaCode, Dsc FROM vw_aKala WHERE NoeKalaID IN (%1) ORDER BY KalaCode")
            .arg(QStringList(kinds.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        kinds);
    for (QComboBox *c : {from, to}) {
        c->clear();
        for (int i = 0; i < rs.rowCount(); ++i) {
            // The row's text is the bare code, which codeRangeOf looks up and converts to a
            // number; the description goes into the tooltip so that it does not disturb either
            // step.
            c->addItem(rs.text(i, u"KalaCode"));
            c->setItemData(i, rs.text(i, u"Dsc"), Qt::ToolTipRole);
        }
        // Qt makes the first item added to an empty box current, so the selection has to be
        // dropped again for the range to start blank.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

// Order matters in here: the kind buttons and range boxes must exist, with a kind checked, before
// bindGoods reads them, and the grid handler is connected before a query is run.
frmTakhsisGhaleb::frmTakhsisGhaleb(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTakhsisGhaleb"));
    setWindowTitle(QStringLiteral("فرم محاسبه تخصيص قالب"));
    setLayoutDirection(Qt::RightToLeft);
    // An accepted close also deletes the screen, which brings the destructor and its
    // Viewer->Done() into play.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *choices = new QHBoxLayout;

    auto *fraKind = new QGroupBox(QStringLiteral("نوع كالا"), this);
    auto *kindLayout = new QHBoxLayout(fraKind);
    optBotri = new QRadioButton(QStringLiteral("بطري"), fraKind);
    optdarb = new QRadioButton(QStringLiteral("درب"), fraKind);
    optDarbBotri = new QRadioButton(QStringLiteral("درب/بطري"), fraKind);
    optBotri->setObjectName(QStringLiteral("optBotri"));
    optdarb->setObjectName(QStringLiteral("optdarb"));
    optDarbBotri->setObjectName(QStringLiteral("optDarbBotri"));
    optDarbBotri->setChecked(true);
    for (QRadioButton *o : {optBotri, optdarb, optDarbBotri}) {
        kindLayout->addWidget(o);
        // clicked answers the user alone and fires once per click, whereas toggled would fire for
        // both the button going off and the one going on. Clicking the kind already chosen also
        // rebinds, and so empties the range.
        connect(o, &QRadioButton::clicked, this, &frmTakhsisGhaleb::bindGoods);
    }
    choices->addWidget(fraKind);

    auto *fraGoods = new QGroupBox(QStringLiteral("درب/بطري"), this);
    auto *goodsLayout = new QGridLayout(fraGoods);
    dbcFKala = box(fraGoods, QStringLiteral("dbcFKala"), true);
    dbcTKala = box(fraGoods, QStringLiteral("dbcTKala"), true);
    goodsLayout->addWidget(new QLabel(QStringLiteral("از كالا"), fraGoods), 0, 0);
    goodsLayout->addWidget(dbcFKala, 0, 1);
    goodsLayout->addWidget(new QLabel(QStringLiteral("تا كالا"), fraGoods), 1, 0);
    goodsLayout->addWidget(dbcTKala, 1, 1);
    choices->addWidget(fraGoods);

    auto *periodLayout = new QGridLayout;
    cmbSal = box(this, QStringLiteral("cmbSal"), false);
    cmbMah = box(this, QStringLiteral("cmbMah"), false);
    cmbToMah = box(this, QStringLiteral("cmbToMah"), false);
    periodLayout->addWidget(new QLabel(QStringLiteral("سال :"), this), 0, 0);
    periodLayout->addWidget(cmbSal, 0, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("از ماه :"), this), 1, 0);
    periodLayout->addWidget(cmbMah, 1, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("تا ماه :"), this), 2, 0);
    periodLayout->addWidget(cmbToMah, 2, 1);
    choices->addLayout(periodLayout);
    choices->addStretch(1);
    layout->addLayout(choices);

    auto *bar = new QHBoxLayout;
    cmdOk = button(this, QStringLiteral("cmdOk"), QStringLiteral("تاييد"));
    cmdCalc = button(this, QStringLiteral("cmdCalc"), QStringLiteral("محاسبه تخصيص قالب"));
    cmdBarAvard = button(this, QStringLiteral("cmdBarAvard"), QStringLiteral("مقايسه نياز برنامه با ظرفيت قابل اجرا"));
    cmdZarfiat = button(this, QStringLiteral("cmdZarfiat"), QStringLiteral("ظرفيت قالب"));
    cmdNiazMavad = button(this, QStringLiteral("cmdNiazMavad"), QStringLiteral("محاسبه نياز مواد"));
    cmdRefresh = button(this, QStringLiteral("cmdRefresh"), QStringLiteral("بازخواني"));
    cmdExit = button(this, QStringLiteral("cmdExit"), QStringLiteral("خروج"));
    for (QPushButton *b : {cmdOk, cmdCalc, cmdBarAvard, cmdZarfiat, cmdNiazMavad, cmdRefresh, cmdExit})
        bar->addWidget(b);
    bar->addStretch(1);
    layout->addLayout(bar);
    // These stay disabled until cmdCalc_Click has finished a calculation; before that there are no
    // results of this screen to list or report.
    for (QPushButton *b : {cmdOk, cmdBarAvard, cmdZarfiat, cmdNiazMavad})
        b->setEnabled(false);

    auto *grid = new QWidget(this);
    layout->addWidget(grid, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);

    fillPeriodLists(cmbSal, cmbMah, cmbToMah);
    bindGoods();
    // The filter goes on the boxes themselves: Qt makes an editable combo box the focus proxy of
    // its line edit, so the FocusIn event arrives at the box.
    for (QComboBox *c : {dbcFKala, dbcTKala})
        c->installEventFilter(this);
    Viewer = mdlTemplate::NewXViewer(gMainConnection, this);
    Viewer->Init(grid, nullptr);
    connect(Viewer, &CXViewer::GetGridProperties, this, [this] {
        if (rowkit::Grid *g = Viewer->Grid()) {
            g->SetFormatString(QStringLiteral("|سال| ماه || كد كالا |شرح كالا| نياز |واحد سنجش "));
            // A negative index means the result has no such column, and then nothing is hidden.
            if (const int key = g->ColIndex(QStringLiteral("KalaSN")); key >= 0)
                g->SetColHidden(key, true);
            g->AutoSize(0, g->Cols() - 1);
        }
    });

    connect(cmdOk, &QPushButton::clicked, this, &frmTakhsisGhaleb::cmdOk_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &frmTakhsisGhaleb::cmdCalc_Click);
    // Runs the statement last set by cmdOk_Click again. Choices changed since then have no effect
    // until the list is confirmed anew.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Viewer->Refresh();
        QApplication::restoreOverrideCursor();
    });
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    // Opens a result screen or brings the existing one forward. The QPointer becomes null when its
    // screen is destroyed, so the next click builds a new one. The screen gets no parent widget,
    // which is why closeEvent has to close it explicitly.
    const auto result = [this](QPointer<QWidget> &screen, frmViewerTakhsis::Report report) {
        if (!screen) {
            screen = new frmViewerTakhsis(report, this, nullptr);
            // Beside this screen in the main window's frame, when it is in one.
            if (QMdiSubWindow *sub = SubWindows::of(this); sub && sub->mdiArea())
                SubWindows::place(sub->mdiArea(), screen);
        }
        screen->show();
        screen->raise();
        screen->activateWindow();
    };
    // The helper is captured by copy because it is a local of the constructor and the click comes
    // long after that has returned.
    connect(cmdBarAvard, &QPushButton::clicked, this,
            [this, result] { result(m_barAvard, frmViewerTakhsis::Report::PlanNeed); });
    connect(cmdZarfiat, &QPushButton::clicked, this,
            [this, result] { result(m_zarfiat, frmViewerTakhsis::Report::MouldCapacity); });
    connect(cmdNiazMavad, &QPushButton::clicked, this,
            [this, result] { result(m_niazMavad, frmViewerTakhsis::Report::MaterialNeed); });
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

// Viewer is a child of this widget, and Qt deletes children only in the base destructor, so it is
// still alive here to be shut down.
frmTakhsisGhaleb::~frmTakhsisGhaleb()
{
    if (Viewer)
        Viewer->Done();
}

// Turns the month names back into numbers with monthNumber, so the lists must keep holding the
// texts of monthNames().
Period frmTakhsisGhaleb::period() const
{
    return {cmbSal->currentText().toInt(), monthNumber(cmbMah->currentText()), monthNumber(cmbToMah->currentText())};
}

// Both is the fallback: it covers the third button and also the case of none being checked.
GoodsKind frmTakhsisGhaleb::goodsKind() const
{
    return optBotri->isChecked() ? GoodsKind::Bottle : optdarb->isChecked() ? GoodsKind::Cap : GoodsKind::Both;
}

CodeRange frmTakhsisGhaleb::goodsRange() const
{
    return codeRangeOf(dbcFKala, dbcTKala);
}

void frmTakhsisGhaleb::bindGoods()
{
    bindGoodsBoxes(dbcFKala, dbcTKala, goodsKind());
}

// Builds the list from the choices as they stand now. cmdCalc_Click calls it too, so a calculation
// ends with a fresh list.
void frmTakhsisGhaleb::cmdOk_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const db::ReportQuery q = planListQuery(period(), goodsKind(), goodsRange());
    Viewer->SetSelect(q.sql(), q.params());
    Viewer->Refresh();
    QApplication::restoreOverrideCursor();
}

// Calculates, then lists. Year, months and goods range are not passed to allocate; they only
// narrow the list shown afterwards.
void frmTakhsisGhaleb::cmdCalc_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QString message;
    bool calculated = false;
    try {
        const structures::allocation::Result r = allocate(gMainConnection->db(), [this](int done, int total) {
            // The maximum is set first because QProgressBar ignores a value outside its range:
            // with the default maximum of 100, step 150 of 400 would not show.
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            // Painted at once, without running events: a timer's statement
            // would meet the connection busy writing the results.
            ProgressBar1->repaint();
        });
        message = closingMessage(r);
        calculated = true;
    } catch (const db::DbError &e) {
        message = QStringLiteral("محاسبه تخصيص قالب انجام نشد: %1").arg(e.message());
    }
    ProgressBar1->hide();
    // Restored before the list and the message box, so that the box does not appear under a wait
    // cursor and cmdOk_Click sets and restores its own.
    QApplication::restoreOverrideCursor();
    // A failed calculation leaves the results of the one before, if any: the
    // result buttons stay as they were.
    if (calculated) {
        cmdOk_Click();
        for (QPushButton *b : {cmdOk, cmdBarAvard, cmdZarfiat, cmdNiazMavad})
            b->setEnabled(true);
    }
    // The message can be empty after a success, and then no box is shown.
    if (!message.isEmpty())
        mdlTemplate::MsgBox(message, Exclamation | MsgBoxRight | MsgBoxRtlReading, windowTitle());
}

// Fills a blank end of the range on focus: with 1200 in the first box, entering the empty second
// one gives 1200 to 1200, a single code. An end already filled is not overwritten, and two blank
// ends stay blank. The event is passed on, so the box still gets its focus.
bool frmTakhsisGhaleb::eventFilter(QObject *watched, QEvent *event)
{
    // A range box entered empty takes its partner's code.
    if (event->type() == QEvent::FocusIn && (watched == dbcFKala || watched == dbcTKala)) {
        auto *self = static_cast<QComboBox *>(watched);
        QComboBox *partner = self == dbcFKala ? dbcTKala : dbcFKala;
        if (self->currentText().trimmed().isEmpty() && !partner->currentText().trimmed().isEmpty())
            self->setEditText(partner->currentText());
    }
    return QWidget::eventFilter(watched, event);
}

// Makes Enter step to the next control as Tab does. Only keys that the focused child leaves
// unhandled arrive here.
void frmTakhsisGhaleb::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The result screens are closed before the tables are dropped, so that none is left open over
// tables that are gone. Pointers to the members are used because a screen may never have been
// opened or may already be destroyed.
void frmTakhsisGhaleb::closeEvent(QCloseEvent *event)
{
    for (QPointer<QWidget> *s : {&m_barAvard, &m_zarfiat, &m_niazMavad})
        if (*s)
            (*s)->close();
    if (!m_dropped && gMainConnection) {
        // Set before the attempt, so a further close event does not try again even if this drop
        // fails. The drop does not depend on a calculation having run.
        m_dropped = true;
        try {
            dropTables(gMainConnection->db());
        } catch (const std::exception &) {
            // A lost connection took its scratch tables with it.
        }
    }
    QWidget::closeEvent(event);
}

KEL_REGISTER_SCREEN(frmTakhsisGhaleb);
