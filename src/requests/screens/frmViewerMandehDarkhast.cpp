/*
 * Builds the filter controls of a stock and request report and turns what they hold into one
 * query. The constructor presets every date, year and month box from today's Jalali date, Filter()
 * copies the state of the controls into a plain value, and composeQuery() passes that value on
 * once its own three dates are filled. The request period belongs to the base screen and comes in
 * through FromDate() and ToDate(). On closing, the date controls and goods boxes are let go before
 * the base class handles the event.
 */
#include "requests/screens/frmViewerMandehDarkhast.h"

#include "db/JalaliCalendar.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/rptPrintGrid.h"
#include "requests/UnitKinds.h"
#include "shell/QueryFilters.h"
#include "shell/ReportParts.h"
#include "shell/ScreenRegistry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

KEL_REGISTER_SCREEN(frmViewerMandehDarkhast);

namespace {

// A free function because its result goes to the base class constructor, which runs before any
// member of the screen exists.
QueryScreenDesign screenDesign()
{
    QueryScreenDesign d;
    d.formName = QStringLiteral("frmViewerMandehDarkhast");
    d.caption = QStringLiteral("گزارش مانده درخواستها - براي درخواستهايي كه كالا دارند.");
    d.helpPage = QStringLiteral("Html\\Re Mande Darkhast.htm");
    d.dateCaption = QStringLiteral(" تاريخ درخواست ");
    // The captions are matched by position, so blank ones count. Splitting at '|' keeps empty
    // parts and gives twelve captions: number 0 is a single blank and number 10, between the two
    // adjacent bars, is empty. Removing either would move the captions after it one column over.
    d.columnCaptions = QString::fromUtf16(u" |نوع درخواست|گروه کالا|کد کالا|شرح كالا|واحد |مجموع درخواست|مجموع سفارش|"
                                          u"مجموع رسيد انبار|موجودي نزد انبارها|| مجموع نياز ")
                           .split(u'|');
    d.prints = true;   // the grid as shown
    return d;
}

// The object name is the same as the member's name in each call, so a box can be looked up by that
// name from outside.
QLineEdit *dateBox(QWidget *parent, const char *name)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

frmViewerMandehDarkhast::frmViewerMandehDarkhast(QWidget *parent) : QueryScreen(screenDesign(), parent)
{
    using namespace reportparts;
    // The clock is read once, so the dates, the year and the months preset below agree even if
    // midnight passes meanwhile.
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());

    auto *fraResid = new QGroupBox(QStringLiteral(" تاريخ رسيدهاي انبار "), this);
    txtFDateResid = dateBox(fraResid, "txtFDateResid");
    txtTDateResid = dateBox(fraResid, "txtTDateResid");
    auto *resid = new QHBoxLayout(fraResid);
    resid->addWidget(new QLabel(QStringLiteral("از:"), fraResid));
    resid->addWidget(txtFDateResid);
    resid->addWidget(new QLabel(QStringLiteral("تا:"), fraResid));
    resid->addWidget(txtTDateResid);
    auto *fraMojoodi = new QGroupBox(QStringLiteral("تاريخ موجودي"), this);
    txtDateMojoodi = dateBox(fraMojoodi, "txtDateMojoodi");
    (new QHBoxLayout(fraMojoodi))->addWidget(txtDateMojoodi);
    FDateResidCtrl = new rowkit::DateCtrl(txtFDateResid, this);
    TDateResidCtrl = new rowkit::DateCtrl(txtTDateResid, this);
    DateMojoodiCtrl = new rowkit::DateCtrl(txtDateMojoodi, this);
    // The receipt period starts as the current Jalali year so far: on day 20 of month 5 of 1403 it
    // runs from 1403, month 1, day 1 to that day.
    FDateResidCtrl->SetValue(jalali::compose8(today.year, 1, 1));
    TDateResidCtrl->SetValue(jalali::compose8(today));
    DateMojoodiCtrl->SetValue(jalali::compose8(today));

    opnNahaiee = option(QStringLiteral("opnNahaiee"), QStringLiteral("نهايي"));
    opnMovaghatNahaiee = option(QStringLiteral("opnMovaghatNahaiee"), QStringLiteral("موقت و نهايي"));
    QGroupBox *fraVaziyat = optionFrame(this, QStringLiteral("وضعيت  موجودي"), opnNahaiee, opnMovaghatNahaiee, true);

    // The need's year (1350 to next year) and months.
    auto *fraNiaz = new QGroupBox(QStringLiteral("محاسبه نياز در: "), this);
    cmbSal = new QComboBox(fraNiaz);
    cmbSal->setObjectName(QStringLiteral("cmbSal"));
    // In 1403 this gives 1350 to 1404, which is 55 entries. The box is not editable, so its text
    // is one of these numbers and Filter() can convert it without a check.
    for (int y = 1350; y <= today.year + 1; ++y)
        cmbSal->addItem(QString::number(y));
    cmbSal->setCurrentText(QString::number(today.year));
    cmbMah = new QComboBox(fraNiaz);
    cmbMah->setObjectName(QStringLiteral("cmbMah"));
    cmbToMah = new QComboBox(fraNiaz);
    cmbToMah->setObjectName(QStringLiteral("cmbToMah"));
    for (QComboBox *months : {cmbMah, cmbToMah}) {
        // The user may type a month instead of picking one, which is why Filter() converts the
        // text with monthNumber() and does not use the index.
        months->setEditable(true);
        months->addItems(requests::remaining::monthNames());
        // Months count from 1 and box entries from 0, so month 5 selects entry 4. This relies on
        // monthNames() listing the months in calendar order.
        months->setCurrentIndex(today.month - 1);
    }
    auto *niaz = new QHBoxLayout(fraNiaz);
    using Labelled = std::pair<const char16_t *, QComboBox *>;
    for (const auto &[label, box] : {Labelled{u"سال :", cmbSal}, Labelled{u"از ماه :", cmbMah},
                                     Labelled{u"تا ماه :", cmbToMah}}) {
        niaz->addWidget(new QLabel(QString::fromUtf16(label), fraNiaz));
        niaz->addWidget(box);
    }

    // The fragment's text and its parameters belong together and are passed on as a pair. The list
    // is filled for the unit that is current while the screen is being made.
    const db::stock::Fragment unitKinds = requests::unitKinds(gKelvandarSN);
    lstAnbar = kindsList(this, unitKinds.text, unitKinds.params);
    // Both ends of the range use the same statement, so they offer the same goods in the same code
    // order.
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Dsc FROM vw_aKala ORDER BY KalaCode");
    dbcFKala = rangeBox(this, QStringLiteral("dbcFKala"), goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    dbcTKala = rangeBox(this, QStringLiteral("dbcTKala"), goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
    queryfilters::pairRange(dbcFKala, dbcTKala);

    auto *dates = new QVBoxLayout;
    dates->addWidget(fraResid);
    dates->addWidget(fraMojoodi);
    filterPanel()->addLayout(dates);
    auto *stock = new QVBoxLayout;
    stock->addWidget(fraVaziyat);
    stock->addWidget(fraNiaz);
    filterPanel()->addLayout(stock);
    auto *kinds = new QVBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("انتخاب نوع درخواست"), this));
    kinds->addWidget(lstAnbar);
    filterPanel()->addLayout(kinds);
    filterPanel()->addWidget(rangeFrame(this, QStringLiteral(" كالا "), dbcFKala, dbcTKala));
}

// Reads the controls afresh at each call and checks nothing itself: an empty date goes through as
// it is, so a caller that needs the dates has to test them first, as composeQuery() does.
requests::remaining::Filter frmViewerMandehDarkhast::Filter() const
{
    requests::remaining::Filter f;
    f.unit = gKelvandarSN;
    f.fromDate = FromDate();
    f.toDate = ToDate();
    f.receiptFrom = FDateResidCtrl->Value();
    f.receiptTo = TDateResidCtrl->Value();
    f.stockDate = DateMojoodiCtrl->Value();
    // Only one of the two option buttons is asked; whenever it is not the checked one, all
    // documents count.
    f.documents = opnNahaiee->isChecked() ? db::stock::Documents::FinalOnly : db::stock::Documents::Every;
    f.year = cmbSal->currentText().toInt();
    f.fromMonth = requests::remaining::monthNumber(cmbMah->currentText());
    f.toMonth = requests::remaining::monthNumber(cmbToMah->currentText());
    f.kinds = queryfilters::selectedKeys(lstAnbar);
    // An invalid or null value becomes an empty optional. Converting it directly would give 0,
    // which could not be told from a real number 0.
    const auto code = [](const QComboBox *box) {
        const QVariant v = queryfilters::listedValue(box);
        return v.isValid() && !v.isNull() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    };
    f.fromGoods = code(dbcFKala);
    f.toGoods = code(dbcTKala);
    return f;
}

// Gives no query when a date is empty or there is no main connection; only the first case shows a
// message here.
std::optional<db::ReportQuery> frmViewerMandehDarkhast::composeQuery()
{
    // The request dates are checked by the frame; then the others, in order.
    const struct {
        const rowkit::DateCtrl *date;
        const char16_t *missing;
    } dates[] = {{FDateResidCtrl, u"از تاريخ رسيد مشخص نشده است"},
                 {TDateResidCtrl, u"تا تاريخ رسيد مشخص نشده است"},
                 {DateMojoodiCtrl, u"تاريخ موجودي مشخص نشده است"}};
    // Stops at the first empty date, so the row order decides what the user reads: with both
    // receipt dates empty, only the message for the start date appears.
    for (const auto &d : dates)
        if (d.date->Value().trimmed().isEmpty()) {
            using namespace rowkit::Prompts;
            mdlTemplate::MsgBox(QString::fromUtf16(d.missing) + u'\n', Critical | MsgBoxRight | MsgBoxRtlReading,
                                QStringLiteral("خطا"));
            return std::nullopt;
        }
    // Must come before the next statement, which calls through the pointer.
    if (!gMainConnection)
        return std::nullopt;
    return requests::remaining::query(gMainConnection->db(), Filter());
}

reports::rptPrintGrid *frmViewerMandehDarkhast::PrintGrid()
{
    return PrintViewerGrid();
}

// The goods boxes are unbound and the date controls finished first, while the widgets they work on
// still exist; the base handler comes last.
void frmViewerMandehDarkhast::closeEvent(QCloseEvent *event)
{
    reportparts::unbind({dbcFKala, dbcTKala});
    FDateResidCtrl->Done();
    TDateResidCtrl->Done();
    DateMojoodiCtrl->Done();
    QueryScreen::closeEvent(event);
}
