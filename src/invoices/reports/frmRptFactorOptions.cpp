/*
 * Runs the options window shared by the store-invoice lists, from its widgets to the finished
 * report window. A derived window describes its captions, combo source and statuses in a Design,
 * then adds its own dates and checks in its constructor. On confirmation run() asks the derived
 * query() for the SQL, reads the rows and passes them to the derived show(), which can finish
 * through prepare(). The constructor and the later steps use gMainConnection without testing it,
 * so the connection must exist before such a window is created.
 */
#include "invoices/reports/frmRptFactorOptions.h"

#include "db/DbError.h"
#include "db/JalaliCalendar.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "reports/FinanceDocExportModule.h"
#include "reports/ReportWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoices::reports {

namespace {

// A group of "همه" and an option that enables its combo.
QGroupBox *allOrOne(QWidget *parent, const QString &caption, QRadioButton **all, QRadioButton **one, QComboBox **combo,
                    const char *comboName)
{
    // Both radio buttons have the frame as parent, which makes them exclude each other without
    // touching the other group.
    auto *frame = new QGroupBox(caption, parent);
    *all = new QRadioButton(QStringLiteral("همه"), frame);
    *one = new QRadioButton(caption, frame);
    *combo = new QComboBox(frame);
    (*combo)->setObjectName(QString::fromLatin1(comboName));
    (*combo)->setMinimumWidth(260);
    auto *row = new QHBoxLayout(frame);
    row->addWidget(*all);
    row->addWidget(*one);
    row->addWidget(*combo, 1);
    (*all)->setChecked(true);
    (*combo)->setEnabled(false);
    // toggled fires in both directions, so returning to "همه" disables the combo again. Its
    // selection is kept, which is why a Choice carries the "همه" flag beside the combo's value.
    QObject::connect(*one, &QRadioButton::toggled, *combo, &QWidget::setEnabled);
    return frame;
}

// The first item is blank with an invalid value, so a combo left untouched yields no key and
// query() can tell that nothing was picked.
void fill(QComboBox *combo, const db::RecordSet &rows, const QString &key, const QString &text)
{
    combo->addItem(QString(), QVariant());
    for (int r = 0; r < rows.rowCount(); ++r)
        combo->addItem(rows.text(r, text), rows.value(r, key));
}

} // namespace

// The groups are added from top to bottom, with the statuses last; addDates and addCheck rely on
// that when they insert above the final item.
frmRptFactorOptions::frmRptFactorOptions(const Design &design, QWidget *parent)
    : ReportDialog({.formName = QString::fromLatin1(design.formName), .caption = design.caption,
                    .exitCaption = QStringLiteral("بازگشت")},
                   parent),
      m_design(design)
{
    options()->addWidget(allOrOne(this, design.placeCaption, &optAllPlaces, &optPlace, &dcbPlace, "dcbAnbar"));
    options()->addWidget(allOrOne(this, QStringLiteral("تامين كننده"), &optAllSuppliers, &optSupplier, &dcbSupplier,
                                  "dcbPeymankar"));
    db::Database &db = gMainConnection->db();
    fill(dcbPlace, db.query(design.placeSql), design.placeKey, design.placeText);
    const db::RecordSet suppliers = db.query(QStringLiteral(
        "SELECT PeymankarSN, PeymankarNo, Sharh FROM tPeymankar ORDER BY PeymankarNo"));
    dcbSupplier->addItem(QString(), QVariant());
    // fill() shows a single column, while a supplier reads as number and name, for example "12 -
    // Sharh". The stored value comes from the design's supplierKey, so the query of the derived
    // window must compare the same column.
    for (int r = 0; r < suppliers.rowCount(); ++r)
        dcbSupplier->addItem(suppliers.text(r, u"PeymankarNo") + QStringLiteral(" - ") + suppliers.text(r, u"Sharh"),
                             suppliers.value(r, design.supplierKey));

    auto *numbers = new QHBoxLayout;
    txtFromNo = new QLineEdit(this);
    txtFromNo->setObjectName(QStringLiteral("txtFromNo"));
    txtToNo = new QLineEdit(this);
    txtToNo->setObjectName(QStringLiteral("txtToNo"));
    numbers->addWidget(new QLabel(QStringLiteral("از شماره فاكتور"), this));
    numbers->addWidget(txtFromNo);
    numbers->addWidget(new QLabel(QStringLiteral("تا شماره فاكتور"), this));
    numbers->addWidget(txtToNo);
    options()->addLayout(numbers);

    fraVaziat = new QGroupBox(QStringLiteral("وضعيت فاكتور"), this);
    fraVaziat->setObjectName(QStringLiteral("fraVaziat"));
    m_statuses = new QButtonGroup(this);
    auto *statuses = new QHBoxLayout(fraVaziat);
    for (const QString &caption : design.statuses) {
        auto *option = new QRadioButton(caption, fraVaziat);
        // The id is the number of buttons before this one is added, so the options get 0, 1, 2 and
        // so on, in the order of design.statuses. statusIndex() returns this id.
        m_statuses->addButton(option, int(m_statuses->buttons().size()));
        statuses->addWidget(option);
    }
    // The design must list at least one status, as button(0) is null otherwise. With one checked
    // from the start, the exclusive group never falls back to the id -1.
    m_statuses->button(0)->setChecked(true);
    options()->addWidget(fraVaziat);
    settle();
}

QList<rowkit::DateCtrl *> frmRptFactorOptions::addDates(const QString &from, const QString &to, const QString &start)
{
    auto *row = new QHBoxLayout;
    QList<rowkit::DateCtrl *> pair;
    // The end date starts at the server's day, turned into a Jalali date of eight digits, and does
    // not depend on the workstation's clock.
    const jalali::JDate today = jalali::fromQDate(gMainConnection->db().serverNow().date());
    // The from box is created first, so index 0 of the result is the start and index 1 the end, as
    // dates() expects.
    for (const auto &[caption, value] : {std::pair{from, start}, std::pair{to, jalali::compose8(today)}}) {
        auto *box = new QLineEdit(this);
        // The count includes the box just created, since it is already a child of the window. If
        // only txtFromNo and txtToNo came before it, the name is txtDate3. The names therefore
        // shift when the order of the addDates calls changes.
        box->setObjectName(QStringLiteral("txtDate%1").arg(findChildren<QLineEdit *>().size()));
        row->addWidget(new QLabel(caption, this));
        row->addWidget(box);
        auto *ctrl = new rowkit::DateCtrl(box, this);
        ctrl->SetValue(value);
        pair << ctrl;
    }
    // Above the statuses.
    options()->insertLayout(options()->count() - 1, row);
    return pair;
}

QCheckBox *frmRptFactorOptions::addCheck(const char *name, const QString &caption)
{
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(QString::fromLatin1(name));
    // Inserting before the last item keeps the statuses at the bottom, and successive calls appear
    // in the order they are made. With four items, the check takes index 3 and the statuses move
    // to 4.
    options()->insertWidget(options()->count() - 1, check);
    return check;
}

int frmRptFactorOptions::statusIndex() const
{
    return m_statuses->checkedId();
}

Choice frmRptFactorOptions::placeChoice() const
{
    return {optAllPlaces->isChecked(), dcbPlace->currentData()};
}

Choice frmRptFactorOptions::supplierChoice() const
{
    return {optAllSuppliers->isChecked(), dcbSupplier->currentData()};
}

Range frmRptFactorOptions::numbers() const
{
    return {txtFromNo->text(), txtToNo->text()};
}

// Takes a pair as addDates returns it; a list with fewer than two controls fails at at().
Range frmRptFactorOptions::dates(const QList<rowkit::DateCtrl *> &pair)
{
    return {pair.at(0)->Value(), pair.at(1)->Value()};
}

// Time and date come from one reading of the server clock, so they cannot fall on different sides
// of midnight. The text is the time, " - " and the Jalali date.
InvoiceListPrint frmRptFactorOptions::printLabels() const
{
    const QDateTime now = gMainConnection->db().serverNow();
    InvoiceListPrint print;
    print.user = gUserName;
    print.printed = now.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ")
                    + jalali::toSlash(jalali::compose8(jalali::fromQDate(now.date())));
    print.allPlaces = optAllPlaces->isChecked();
    return print;
}

::reports::ReportWindow *frmRptFactorOptions::run()
{
    // Nothing is read until the options are accepted. A null return means that no window was
    // opened and the user has been told why.
    const ListReportQuery q = query();
    if (!q.ok()) {
        tell(q.message, QStringLiteral("خطاي اپراتور"));
        // The focus goes to the box that needs correcting; a value other than Warehouse or Numbers
        // leads to the supplier combo. The casts give the branches one common pointer type.
        QWidget *field = q.focus == OptionField::Warehouse ? static_cast<QWidget *>(dcbPlace)
                         : q.focus == OptionField::Numbers ? static_cast<QWidget *>(txtFromNo)
                                                           : static_cast<QWidget *>(dcbSupplier);
        field->setFocus();
        return nullptr;
    }
    db::RecordSet rows;
    try {
        // A failed read ends here with the database's message, and the options window keeps its
        // choices for another try.
        rows = gMainConnection->db().query(q.query.sql(), q.query.params());
    } catch (const db::DbError &e) {
        tell(e.message());
        return nullptr;
    }
    // Designs without noRowsMessage still open the report window over an empty result.
    if (m_design.noRowsMessage && rows.isEmpty()) {
        tell(QStringLiteral("اطلاعاتي براي نمايش وجود ندارد "));
        return nullptr;
    }
    return show(std::move(rows));
}

::reports::ReportWindow *frmRptFactorOptions::prepare(::reports::ReportWindow *window, db::RecordSet rows)
{
    // this-> is needed because the parameter hides QWidget::window(). The rows are moved into the
    // window before Show(), so it has its data when it appears.
    FinanceDocExportModule::SetupFinanceReport(*window, &gMainConnection->db(), this->window(),
                                               QStringLiteral("سال مالي :  "), QString());
    window->Tag = m_design.caption;
    window->DataControl1.recordset = std::move(rows);
    window->Show();
    return window;
}

} // namespace invoices::reports
