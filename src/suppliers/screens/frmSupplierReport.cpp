/*
 * Puts a supplier choice in front of two printed reports. The shared base class fills the combo
 * from tPeymankar, turns the choice into an optional key and refuses an empty one where the report
 * needs a supplier. Each derived dialog supplies its names, captions and sort order through
 * Design, and its layout and query through show(). Control goes from the OK button to run() and
 * from there to show().
 */
#include "suppliers/screens/frmSupplierReport.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/prints/rptSupplierGoods.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

frmSupplierReport::frmSupplierReport(const Design &design, QWidget *parent)
    : ReportDialog({.formName = QString::fromLatin1(design.formName), .caption = design.caption,
                    .okName = QString::fromLatin1(design.okName), .exitName = QString::fromLatin1(design.exitName),
                    .exitCaption = design.exitCaption},
                   parent),
      m_required(design.supplierRequired)
{
    auto *frame = new QGroupBox(design.frameCaption, this);
    supplierCombo = new QComboBox(frame);
    supplierCombo->setObjectName(QString::fromLatin1(design.comboName));
    supplierCombo->setMinimumWidth(320);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(supplierCombo, 1);
    options()->addWidget(frame);

    // The blank first entry carries an invalid variant, which Supplier() reads as no choice. It is
    // also the entry selected when the dialog opens.
    supplierCombo->addItem(QString(), QVariant());
    // The sort column is put into the text because a column name cannot be a bound parameter; the
    // designs below pass Sharh or PeymankarNo.
    const db::RecordSet rs = gMainConnection->db().query(
        QStringLiteral("SELECT PeymankarSN, PeymankarNo, Sharh FROM tPeymankar ORDER BY %1").arg(design.orderBy));
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Number 12 with the name ABC is listed as "12 - ABC"; without a number the entry is just
        // "ABC", with no stray dash.
        const QString no = rs.text(r, u"PeymankarNo");
        supplierCombo->addItem((no.isEmpty() ? QString() : no + QStringLiteral(" - ")) + rs.text(r, u"Sharh"),
                               QVariant::fromValue(rs.key(r, u"PeymankarSN")));
    }
    settle();
}

// A missing key and a zero key both count as no supplier, so callers have one empty case to test.
std::optional<Key> frmSupplierReport::Supplier() const
{
    const auto k = Key::fromVariant(supplierCombo->currentData());
    if (!k || k->isZero())
        return std::nullopt;
    return k;
}

reports::ReportWindow *frmSupplierReport::run()
{
    const std::optional<Key> supplier = Supplier();
    // Returning nullptr tells the caller that no report window was opened.
    if (m_required && !supplier) {
        tell(QStringLiteral("تامين كننده مورد نظر را انتخاب نماييد."));
        return nullptr;
    }
    return show(supplier);
}

FrmRepPaymankar::FrmRepPaymankar(QWidget *parent)
    : frmSupplierReport({"FrmRepPaymankar", "dbcPeymankar", "cmdTaeed", "cmdExit",
                         QStringLiteral("گزارش کالاهاي تامين كننده"), QStringLiteral("پيمانكار :"),
                         QStringLiteral("خروج"), false, QStringLiteral("Sharh")},
                        parent)
{
}

// An empty supplier is passed on as it is, since this design does not require one.
reports::ReportWindow *FrmRepPaymankar::show(const std::optional<Key> &supplier)
{
    return suppliers::showSupplierReport(suppliers::RptPaymankarKala(suppliers::supplierReportContext()),
                                         suppliers::supplierreports::goodsOfSuppliers(supplier), nullptr);
}

frmRptShenasnameh::frmRptShenasnameh(QWidget *parent)
    : frmSupplierReport({"frmRptShenasnameh", "dcbSupplier", "CmdOk", "CmdExit",
                         QStringLiteral("گزارش شناسنامه كالاهاي يك تامين كننده"), QStringLiteral("تامين كننده"),
                         QStringLiteral("بازگشت"), true, QStringLiteral("PeymankarNo")},
                        parent)
{
}

// The key is dereferenced without a test because this design sets supplierRequired, so run() has
// already turned an empty choice away. Changing that flag would need a test here.
reports::ReportWindow *frmRptShenasnameh::show(const std::optional<Key> &supplier)
{
    return suppliers::showSupplierReport(suppliers::RptShenasnameh(suppliers::supplierReportContext()),
                                         suppliers::supplierreports::identityCard(*supplier), nullptr);
}

KEL_REGISTER_SCREEN(FrmRepPaymankar);
KEL_REGISTER_SCREEN(frmRptShenasnameh);
