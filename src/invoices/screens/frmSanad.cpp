/*
 * Collects a date range and a set of ticked parties, then either posts their documents to
 * accounting or fills a print table and shows it as a report. Both commands pass through the same
 * check of the input before doing any work. The rules for dates, days and sendable lines come from
 * invoices::documents; the code here turns the grid into keys, drives the progress display and
 * reports failures. The work runs on the GUI thread, so showDay lets the window repaint between
 * steps and endProgress puts it back afterwards.
 */
#include "invoices/screens/frmSanad.h"

#include "db/JalaliCalendar.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/QuestionKinds.h"
#include "reports/FinSanadRpt.h"
#include "reports/FinanceDocExportModule.h"
#include "shell/ScreenRegistry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace rowkit::Prompts;

namespace {

// The values are grid column numbers and must keep the order of the header labels. The last one
// carries an underscore because Key is also the key type used in this file.
enum Column { Check, Code, Name, Key_ };

void warn(const QString &message)
{
    mdlTemplate::MsgBox(message, Information | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("اخطار"));
}

} // namespace

frmSanad::frmSanad(QWidget *parent) : ViewScreen(parent)
{
    setObjectName(QStringLiteral("frmSanad"));
    setWindowTitle(QStringLiteral("صدور سند حسابداري"));
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("از تاريخ:"), this));
    txtFromDate = new ShamsiD(this);
    txtFromDate->setObjectName(QStringLiteral("txtFromDate"));
    dates->addWidget(txtFromDate);
    dates->addWidget(new QLabel(QStringLiteral("تا تاريخ"), this));
    txtToDate = new ShamsiD(this);
    txtToDate->setObjectName(QStringLiteral("txtToDate"));
    dates->addWidget(txtToDate);
    dates->addStretch();
    layout->addLayout(dates);

    grdParties = new QTableWidget(0, 4, this);
    grdParties->setObjectName(QStringLiteral("grdParties"));
    grdParties->setHorizontalHeaderLabels({QStringLiteral("انتخاب"), QStringLiteral("كد فروشگاه"),
                                           QStringLiteral("نام فروشگاه"), QStringLiteral("PeymankarSN")});
    // The hidden column carries the party's key as item data, so CheckedParties can read it back
    // without parsing any visible text.
    grdParties->setColumnHidden(Key_, true);
    grdParties->verticalHeader()->hide();
    grdParties->horizontalHeader()->setStretchLastSection(true);
    grdParties->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops the texts from being edited but leaves the check boxes working, since Qt toggles
    // those through the item's checkable flag and not through an edit trigger.
    grdParties->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grdParties, 1);

    auto *commands = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        commands->addWidget(b);
        return b;
    };
    cmdCheckAll = button("cmdCheckAll", QString());
    cmdCheckAll->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdCheckAll->setToolTip(QStringLiteral("انتخاب همه"));
    cmdUncheckAll = button("cmdUncheckAll", QString());
    cmdUncheckAll->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdUncheckAll->setToolTip(QStringLiteral("حذف انتخاب همه"));
    commands->addStretch();
    cmdSend = button("cmdSend", QStringLiteral("صدور سند حسابداري"));
    cmdView = button("cmdView", QStringLiteral("مشاهده اسناد"));
    cmdClose = button("cmdClose", QStringLiteral("بستن"));
    layout->addLayout(commands);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    layout->addWidget(lblProgress);
    prgSend = new QProgressBar(this);
    prgSend->setObjectName(QStringLiteral("prgSend"));
    prgSend->setVisible(false);
    layout->addWidget(prgSend);

    connect(cmdCheckAll, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(cmdUncheckAll, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(cmdSend, &QPushButton::clicked, this, &frmSanad::cmdSend_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmSanad::cmdView_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    const QString today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    // The range starts on the first day of the current Jalali year: with today at 14030517, the
    // first four characters give 1403 and the start becomes 14030101.
    txtFromDate->SetDateString(today.left(4) + QStringLiteral("0101"));
    txtToDate->SetDateString(today);
    fillParties();
}

// The grid is emptied before the connection is tested, so without a connection it shows no parties
// rather than old ones.
void frmSanad::fillParties()
{
    grdParties->setRowCount(0);
    if (!gMainConnection)
        return;
    const db::RecordSet rs = gMainConnection->db().query(
        QStringLiteral(
            "SELECT PeymankarSN, PeymankarNo, Sharh FROM vw_k_Peymankar WHERE KelvandarID = ? ORDER BY PeymankarNo"),
        {QVariant::fromValue(gKelvandarSN)});
    grdParties->setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // The state is set even though it is unchecked, because Qt draws no check box for an item
        // that has no check state.
        check->setCheckState(Qt::Unchecked);
        grdParties->setItem(r, Check, check);
        grdParties->setItem(r, Code, new QTableWidgetItem(rs.text(r, u"PeymankarNo")));
        grdParties->setItem(r, Name, new QTableWidgetItem(rs.text(r, u"Sharh")));
        auto *key = new QTableWidgetItem;
        key->setData(Qt::UserRole, rs.value(r, u"PeymankarSN"));
        grdParties->setItem(r, Key_, key);
    }
}

// Relies on fillParties having put an item in the check column of all rows, as item() returns null
// for an empty cell.
void frmSanad::checkAll(bool checked)
{
    for (int r = 0; r < grdParties->rowCount(); ++r)
        grdParties->item(r, Check)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<invoices::documents::Party> frmSanad::CheckedParties() const
{
    QList<invoices::documents::Party> parties;
    for (int r = 0; r < grdParties->rowCount(); ++r)
        if (grdParties->item(r, Check)->checkState() == Qt::Checked)
            parties.append({Key::fromVariantOrZero(grdParties->item(r, Key_)->data(Qt::UserRole)),
                            grdParties->item(r, Name)->text()});
    return parties;
}

// Whether a party is checked is judged together with the dates, so the user gets a message for
// each refusal in one go instead of meeting them one attempt at a time.
bool frmSanad::rangeAccepted()
{
    const QStringList refusals = invoices::documents::rangeRefusals(txtFromDate->DateString(), txtToDate->DateString(),
                                                                    !CheckedParties().isEmpty());
    for (const QString &r : refusals)
        warn(r);
    return refusals.isEmpty();
}

void frmSanad::showDay(const QString &day)
{
    lblProgress->setText(QStringLiteral("خريد كالا در تاريخ ") + jalali::toSlash(day));
    // The callers loop without returning to the event loop, so the label and the bar would not
    // repaint until the end without this call.
    QApplication::processEvents();
}

// Shared by both commands. cmdView_Click sets no wait cursor, which is fine here because Qt
// ignores a restore when no override cursor is in force.
void frmSanad::endProgress()
{
    lblProgress->clear();
    prgSend->setValue(0);
    prgSend->setVisible(false);
    QApplication::restoreOverrideCursor();
}

void frmSanad::cmdSend_Click()
{
    if (!gMainConnection || !rangeAccepted())
        return;
    if (mdlTemplate::MsgBox(QStringLiteral("اين فاكتور بصورت سند به حسابداري ارسال شود؟"),
                            Irreversible | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("هشدار"))
        != IdYes)
        return;
    // The range and the parties are read once, before the run starts. The progress bar and the
    // sending thus work from the same values, even though events are processed in between.
    const QString from = txtFromDate->DateString(), to = txtToDate->DateString();
    const QList<invoices::documents::Party> parties = CheckedParties();
    // One step per day and party: three days and two parties make a bar of 6 steps, and the
    // callback below moves it by one at each call.
    const int steps = int(invoices::documents::daysOf(from, to).size() * parties.size());
    prgSend->setRange(0, steps);
    prgSend->setValue(0);
    prgSend->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::Database &db = gMainConnection->db();
    // Stays empty on success. A refusal returned by sendParties and both kinds of exception end up
    // here as text, so they share one clean-up and one error box.
    std::optional<QString> failure;
    try {
        failure = invoices::documents::sendParties(db, from, to, parties, [&](const QString &day, int) {
            prgSend->setValue(prgSend->value() + 1);
            showDay(day);
        });
    } catch (const accounting::ChannelError &e) {
        failure = e.message();
    } catch (const db::DbError &e) {
        failure = e.message();
    }
    // Runs before any message is shown, so that the wait cursor does not stay on over a dialog.
    endProgress();
    if (failure) {
        mdlTemplate::MsgBox(*failure, Critical | MsgBoxRight | MsgBoxRtlReading, QStringLiteral("خطا"));
        return;
    }
    reports::ShowSendingOutcome(db, window(), QStringLiteral("گزارش ارسال سند"));
}

void frmSanad::cmdView_Click()
{
    if (!gMainConnection || !rangeAccepted())
        return;
    db::Database &db = gMainConnection->db();
    const QList<invoices::documents::Party> parties = CheckedParties();
    // One placeholder is built per party key, so three parties give "?, ?, ?" and the keys are
    // bound as values instead of being written into the SQL.
    QStringList marks;
    QVariantList keys;
    for (const invoices::documents::Party &p : parties) {
        marks << QStringLiteral("?");
        keys << QVariant::fromValue(p.key);
    }
    try {
        // Prepares the print table that the loop below fills, so it has to come first. A failure
        // here ends the command before any progress is shown.
        FinanceDocExportModule::CreatePrintSanad(db);
    } catch (const db::DbError &e) {
        warn(e.message());
        return;
    }
    // The lines the sending would post: approved invoices not yet posted.
    db::stock::Fragment sendable;
    // The condition is built once and reused for all days. The alias passed in must match the name
    // given to FactorFinDoc in the query below.
    try {
        sendable = invoices::documents::sendableLines(db, QStringLiteral("ff"));
    } catch (const db::DbError &e) {
        warn(e.message());
        return;
    }
    const QStringList days = invoices::documents::daysOf(txtFromDate->DateString(), txtToDate->DateString());
    prgSend->setRange(0, int(days.size()));
    prgSend->setVisible(true);
    for (const QString &day : days) {
        prgSend->setValue(prgSend->value() + 1);
        showDay(day);
        // Values are bound in the order their placeholders appear: the party keys of the IN list,
        // then the day, then the values of the sendable condition. Moving a condition in the SQL
        // means moving its values too. Both texts go into a single arg call, so a percent sign
        // inside one is not taken for a marker of the other.
        FinanceDocExportModule::InsertPrintSanad(
            day,
            QStringLiteral(
                "SELECT 'خريد كالا از ' || p.Sharh AS SanadDesc, ff.Moin, ff.Tafzili, ff.MarkazCode, ff.Sharh, ff.Bed,"
                " ff.Bes, ff.Amount FROM FactorFinDoc ff INNER JOIN tPeymankar p ON p.PeymankarSN = ff.tarafesanadsn"
                " WHERE ff.tarafesanadsn IN (%1) AND ff.DocDate = ? AND %2 ORDER BY ff.row, ff.Bes, ff.Moin, ff.Sharh,"
                " ff.Tafzili")
                .arg(marks.join(u", "), sendable.text),
            keys + QVariantList{day} + sendable.params, db);
    }
    endProgress();
    reports::ShowFinSanadRpt(db, gUserID);
}

KEL_REGISTER_SCREEN(frmSanad);
