/*
 * Builds two printed layouts with the queries that feed them and opens them in report windows.
 * Each Show function makes the window from its layout, prepares its labels, points DataControl1 at
 * the connection and the query text, and calls Show last. The queries name PrintSanad, importerror
 * and importposted without a schema, so the passed connection must be one that sees those tables.
 * ShowSendingOutcome ties the problem report to a sending: it reads the results first, then shows
 * the message, and opens the report only when problem rows exist.
 */
#include "reports/FinSanadRpt.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/JalaliCalendar.h"
#include "platform/reporting/Band.h"
#include "platform/reporting/LayoutBuilder.h"
#include "platform/rowkit/Prompts.h"
#include "reports/FinanceDocExportModule.h"
#include "reports/ReportWindow.h"
#include "reports/reportsetting.h"

#include <QStringList>
#include <memory>

namespace reports {

namespace {

using reporting::FieldFormat;

// Column widths of the lines, from the right.
constexpr double Radif = 600, Markaz = 1100, Moin = 1100, Tafzili = 1100, Bed = 1500, Bes = 1500, Amount = 1100;
constexpr double RowHeight = 330;

// The time and the day come from a single reading of the server's clock, so they cannot fall on
// two sides of midnight and do not depend on this machine's clock.
QString printedAt(db::Database &db)
{
    const QDateTime now = db.serverNow();
    return now.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ")
        + jalali::toSlash(jalali::compose8(jalali::fromQDate(now.date())));
}

// The name is only decoration on the print-out, so a failing query must not stop the report: the
// caller gets an empty string and then leaves out the whole user label.
QString userName(db::Database &db, int userId)
{
    try {
        return db.scalar(QStringLiteral("SELECT UserName FROM SornikaSecurity.Users WHERE UserId = ?"), {userId})
            .toString();
    } catch (const db::DbError &) {
        return {}; // the label stays empty
    }
}

} // namespace

QString finSanadSql()
{
    // The outer ORDER BY goes by column position: 1, 7, 2, 5, 3, 6, 8 are SanadDesc, Bes, Moin,
    // SanadRowDesc, tafzili, Bed, Amount, the same order the window function numbers by within a
    // SanadDesc. The two must change together, or Radif would no longer run 1, 2, 3 down the page;
    // a column inserted into the list shifts the positions. Sorting on Bes puts lines with zero
    // credit before those with a positive one.
    return QStringLiteral(
        "SELECT p.SanadDesc, p.Moin, p.tafzili, p.MarkazCode, p.SanadRowDesc, p.Bed, p.Bes, p.Amount,"
        " ROW_NUMBER() OVER (PARTITION BY p.SanadDesc ORDER BY p.Bes, p.Moin, p.SanadRowDesc, p.tafzili,"
        " p.Bed, p.Amount) AS Radif"
        " FROM PrintSanad p ORDER BY 1, 7, 2, 5, 3, 6, 8");
}

reporting::Layout FinSanadRpt(const QString &user, const QString &printed)
{
    reporting::LayoutBuilder b(QStringLiteral("FinSanadRpt"));
    b.paper(1).margins(500); // paper code 1: Letter
    const double width = b.printWidth();
    // The description column takes what the fixed columns leave. Those add up to 8000, so a print
    // width of 11240 would give it 3240; a wider fixed column narrows it by as much.
    const double Sharh = width - Radif - Markaz - Moin - Tafzili - Bed - Bes - Amount;

    auto page = b.pageHeader(800);
    page.label(QStringLiteral("rptcap"), {(width - 6000) / 2, 0, 6000, 400}, QString()).bold().center();
    page.label(QStringLiteral("LBLREportDate"), {width - 3000, 0, 3000, 350}, QString());
    page.label(QStringLiteral("lblDate"), {width - 5000, 400, 5000, 350}, QStringLiteral("تاريخ گزارش:") + printed);
    page.label(QStringLiteral("lblUser"), {0, 400, 5000, 350}, user);

    // A document starts on a new page, its page numbers from 1.
    auto document = b.group(QStringLiteral("SanadDesc"), 1150, 450);
    // With the header repeated on a document's later pages, its format handler below can also
    // number those pages.
    document.newPageBefore().repeatHeader();
    auto &h = document.header;
    h.field(QStringLiteral("txtSanadDesc"), {1500, 0, width - 1500, 400}, QStringLiteral("SanadDesc")).bold();
    h.label(QStringLiteral("pagel"), {0, 0, 1400, 400}, QString());
    h.labelRow(0, 750, 400,
               {{QStringLiteral("lblRadif"), Radif, QStringLiteral("رديف")},
                {QStringLiteral("lblMarkaz"), Markaz, QStringLiteral("مركز")},
                {QStringLiteral("lblMoin"), Moin, QStringLiteral("معين")},
                {QStringLiteral("lblTafzili"), Tafzili, QStringLiteral("تفصيلي")},
                {QStringLiteral("lblSharh"), Sharh, QStringLiteral("شرح")},
                {QStringLiteral("lblBed"), Bed, QStringLiteral("بدهكار")},
                {QStringLiteral("lblBes"), Bes, QStringLiteral("بستانكار")},
                {QStringLiteral("lblAmount"), Amount, QStringLiteral("مقدار")}});
    // The handler outlives this function and has to remember the first page from one header to the
    // next, so the number lives on the heap, shared with the handler's copies.
    auto firstPage = std::make_shared<int>(1);
    h.onFormat([firstPage](reporting::Band &band) {
        // Radif 1 marks the first line of a document, so this header opens it: its page is
        // remembered and its description goes into the contents once. Repeated headers stand over
        // later lines and skip this.
        if (band.value(u"Radif").toLongLong() == 1) {
            *firstPage = band.pageNumber();
            band.addToContents(band.text(u"SanadDesc"));
        }
        // Must follow the update above. A document opening on page 5 shows 5 - 5 + 1 = 1 there and
        // 3 on page 7.
        band.item(u"pagel").text = QString::number(band.pageNumber() - *firstPage + 1) + QStringLiteral(" صفحه ");
    });

    auto detail = b.detail(RowHeight);
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtRadif"), Radif, QStringLiteral("Radif")},
                     {QStringLiteral("txtMarkaz"), Markaz, QStringLiteral("MarkazCode")},
                     {QStringLiteral("txtMoin"), Moin, QStringLiteral("Moin")},
                     {QStringLiteral("txtTafzili"), Tafzili, QStringLiteral("tafzili")},
                     {QStringLiteral("txtSharh"), Sharh, QStringLiteral("SanadRowDesc")},
                     {QStringLiteral("txtBed"), Bed, QStringLiteral("Bed")},
                     {QStringLiteral("txtBes"), Bes, QStringLiteral("Bes")},
                     {QStringLiteral("txtAmount"), Amount, QStringLiteral("Amount")}});
    // The controls are found by the names given in the row above; a renamed control has to be
    // renamed here too.
    for (const char16_t *money : {u"txtBed", u"txtBes", u"txtAmount"})
        detail.section().control(money)->format = FieldFormat::number(QStringLiteral("#,##0"));

    // The sums under the debit and credit columns.
    auto &f = document.footer;
    // The left edge of the debit column, counted back from the right end of the row: at a width of
    // 11240 it is 11240 - 1100 - 1500 - 1500 = 7140. It relies on Bed, Bes and Amount being the
    // last three columns of the detail row, in that order.
    const double bedAt = width - Amount - Bes - Bed;
    f.label(QStringLiteral("lblSum"), {bedAt - 1500, 0, 1500, RowHeight}, QStringLiteral("جمع")).bold();
    f.field(QStringLiteral("sumBed"), {bedAt, 0, Bed, RowHeight}, QStringLiteral("Bed"))
        .sum()
        .border()
        .format(FieldFormat::number(QStringLiteral("#,##0")));
    f.field(QStringLiteral("sumBes"), {bedAt + Bed, 0, Bes, RowHeight}, QStringLiteral("Bes"))
        .sum()
        .border()
        .format(FieldFormat::number(QStringLiteral("#,##0")));
    return b.build();
}

QString finimporterrorSql()
{
    // The order is that of the table's second column, whatever its name, so it depends on how
    // importerror was created. The layout also needs a column called message.
    return QStringLiteral("SELECT * FROM importerror ORDER BY 2");
}

reporting::Layout Finimporterror(const QString &printed)
{
    reporting::LayoutBuilder b(QStringLiteral("Finimporterror"));
    b.paper(1).margins(500); // paper code 1: Letter
    const double width = b.printWidth();
    constexpr double No = 900;

    auto page = b.pageHeader(1600);
    page.label(QStringLiteral("rptcap"), {(width - 6000) / 2, 0, 6000, 400}, QString()).bold().center();
    page.label(QStringLiteral("lblList"), {(width - 6000) / 2, 400, 6000, 400}, QStringLiteral("ليست اشكالات فايل سند"))
        .center();
    // This label and rptcap are made empty and get their texts by name once the window exists.
    page.label(QStringLiteral("fyear"), {width - 3500, 400, 3500, 400}, QString());
    page.label(QStringLiteral("LBLREportDate"), {width - 3500, 0, 3500, 400}, QStringLiteral("تهيه : ") + printed);
    page.pageNumber(QStringLiteral("pagel"), {0, 0, 1400, 400}, QStringLiteral("{page} صفحه "));
    page.labelRow(0, 1150, 400,
                  {{QStringLiteral("lblRadif"), No, QStringLiteral("رديف")},
                   {QStringLiteral("lblMessage"), width - No, QStringLiteral("عنوان اشكال")}});

    auto detail = b.detail(RowHeight);
    // txtRadif is bound to no column: the rows carry no number of their own. It becomes a plain
    // label below, and the format handler writes its text.
    detail.fieldRow(0, 0, RowHeight,
                    {{QStringLiteral("txtRadif"), No, QString()},
                     {QStringLiteral("txtMessage"), width - No, QStringLiteral("message")}});
    detail.section().control(u"txtRadif")->kind = reporting::ControlKind::Label;
    // A long message makes its line taller instead of being cut at the row height.
    detail.section().control(u"txtMessage")->canGrow = true;
    detail.onFormat([](reporting::Band &band) {
        // Rows count from 0, so row 0 prints as 1; a band formatted without a row keeps its empty
        // label.
        if (band.hasRow())
            band.item(u"txtRadif").text = QString::number(band.row() + 1);
    });
    return b.build();
}

QString fiscalYearCaption(db::Database &db)
{
    QString year;
    try {
        // The first four characters of the latest SanadDate are the year: dates beginning 1404 and
        // 1405 give 1405. MAX over an empty table is NULL, which reads as an empty string and so
        // takes the same way out as a failed query: the current Jalali year.
        year = db.scalar(QStringLiteral("SELECT MAX(SUBSTR(SanadDate, 1, 4)) FROM importerror")).toString();
    } catch (const db::DbError &) {
    }
    if (year.isEmpty())
        year = QString::number(jalali::fromQDate(db.serverNow().date()).year);
    return QStringLiteral("سال مالي :  ") + year;
}

ReportWindow *ShowFinSanadRpt(db::Database &db, int userId)
{
    const QString name = userName(db, userId);
    auto *window = new ReportWindow(
        FinSanadRpt(name.isEmpty() ? QString() : QStringLiteral("كاربر گزارش گيرنده:") + name, printedAt(db)));
    window->MDIChild = true;
    reportsetting::SetupReport(*window, 0);
    window->Tag = QStringLiteral("مشاهده اسناد مالي");
    window->DataControl1.connection = &db;
    window->DataControl1.source = finSanadSql();
    window->Show();
    return window;
}

ReportWindow *ShowFinimporterror(db::Database &db, QWidget *mainWindow, const QString &caption)
{
    auto *window = new ReportWindow(Finimporterror(printedAt(db)));
    FinanceDocExportModule::SetupFinanceReport(*window, &db, mainWindow, fiscalYearCaption(db), QString());
    // Comes after SetupFinanceReport, which was given an empty caption and has just written that
    // into rptcap; in the other order the title would be blank.
    window->layout().setText(QStringLiteral("rptcap"), caption);
    window->Tag = caption;
    // Set here as well because SetupFinanceReport returns before setting the connection when it
    // finds the window already prepared.
    window->DataControl1.connection = &db;
    window->DataControl1.source = finimporterrorSql();
    window->Show();
    return window;
}

QString postedSentence(const QList<qint64> &numbers)
{
    if (numbers.isEmpty())
        return QStringLiteral("سندي ثبت نشد");
    QStringList texts;
    for (qint64 n : numbers)
        texts << QString::number(n);
    return numbers.size() == 1
        ? QStringLiteral("سند حسابداري شماره %1 ثبت شد").arg(texts.first())
        : QStringLiteral("اسناد حسابداري شماره %1 ثبت شدند").arg(texts.join(QStringLiteral("، ")));
}

ReportWindow *ShowSendingOutcome(db::Database &db, QWidget *mainWindow, const QString &caption)
{
    QList<qint64> numbers;
    int problems = 0;
    // Both results are read before anything is shown, so a failure in either query ends in one
    // error box and nullptr, never in a message with half the outcome.
    try {
        const db::RecordSet posted =
            db.query(QStringLiteral("SELECT SanadNo FROM importposted ORDER BY SanadYear, SanadNo"));
        for (int r = 0; r < posted.rowCount(); ++r)
            numbers << posted.value(r, 0).toLongLong();
        problems = db.scalar(QStringLiteral("SELECT COUNT(*) FROM importerror")).toInt();
    } catch (const db::DbError &e) {
        rowkit::Prompts::messageBox(e.message(), rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading,
                                    QStringLiteral("خطا"), mainWindow);
        return nullptr;
    }
    QString text = postedSentence(numbers);
    // The problem count decides three things: this extra line, the warning icon in place of the
    // information one, and whether a report follows. Posted documents and problems can occur
    // together, and then the message tells both.
    if (problems > 0)
        text += u'\n' + QString(QStringLiteral("اشكالات ارسال در گزارش آمده است"));
    rowkit::Prompts::messageBox(text,
                                (problems > 0 ? rowkit::Prompts::Exclamation : rowkit::Prompts::Information)
                                    | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading,
                                QStringLiteral("ارسال سند"), mainWindow);
    return problems > 0 ? ShowFinimporterror(db, mainWindow, caption) : nullptr;
}

} // namespace reports
