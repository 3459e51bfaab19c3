#include "suppliers/screens/frmSupplierReport.h"

#include "framework/ClsManiFest.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlMain.h"
#include "suppliers/SupplierReports.h"
#include "suppliers/prints/rptSupplierGoods.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmSupplierReport::frmSupplierReport(const Design &design, QWidget *parent)
    : ViewScreen(parent), m_required(design.supplierRequired)
{
    setObjectName(QString::fromLatin1(design.formName));
    setWindowTitle(design.caption);
    setLayoutDirection(Qt::RightToLeft);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *frame = new QGroupBox(design.frameCaption, this);
    supplierCombo = new QComboBox(frame);
    supplierCombo->setObjectName(QString::fromLatin1(design.comboName));
    supplierCombo->setMinimumWidth(320);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(supplierCombo, 1);
    okButton = new QPushButton(QStringLiteral("تاييد"), this);
    okButton->setObjectName(QString::fromLatin1(design.okName));
    exitButton = new QPushButton(design.exitCaption, this);
    exitButton->setObjectName(QString::fromLatin1(design.exitName));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    buttons->addWidget(exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    supplierCombo->addItem(QString(), QVariant());
    const db::RecordSet rs = gMainConnection->db().query(
        QStringLiteral("SELECT PeymankarSN, PeymankarNo, Sharh FROM tPeymankar ORDER BY %1").arg(design.orderBy));
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString no = rs.text(r, u"PeymankarNo");
        supplierCombo->addItem((no.isEmpty() ? QString() : no + QStringLiteral(" - ")) + rs.text(r, u"Sharh"),
                               QVariant::fromValue(rs.key(r, u"PeymankarSN")));
    }
    connect(okButton, &QPushButton::clicked, this, [this] { Run(); });
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    mdlMain::CenterForm(this);
    ClsManiFest::ChangeCtlContainer(this, true);
}

std::optional<Key> frmSupplierReport::Supplier() const
{
    const auto k = Key::fromVariant(supplierCombo->currentData());
    if (!k || k->isZero())
        return std::nullopt;
    return k;
}

reports::ReportWindow *frmSupplierReport::Run()
{
    const std::optional<Key> supplier = Supplier();
    if (m_required && !supplier) {
        mdlTemplate::MsgBox(QStringLiteral("تامين كننده مورد نظر را انتخاب نماييد."),
                            rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading);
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

reports::ReportWindow *frmRptShenasnameh::show(const std::optional<Key> &supplier)
{
    return suppliers::showSupplierReport(suppliers::RptShenasnameh(suppliers::supplierReportContext()),
                                         suppliers::supplierreports::identityCard(*supplier), nullptr);
}

KEL_REGISTER_SCREEN(FrmRepPaymankar);
KEL_REGISTER_SCREEN(frmRptShenasnameh);
