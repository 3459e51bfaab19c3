/*
 * Builds two row buttons for the request stage screens and the work behind them. Each button
 * carries a plain function that receives the screen as a QWidget, finds the stage form from it and
 * reads the form's current records. The stock path calls a stored procedure, fills a
 * db::stock::Movement and shows it through stockMessage. The other path hands an approved request
 * over to frmVDarkhast_Havaleh.
 */
#include "warehouse_requests/screens/frmStageWarehouseButtons.h"
#include "db/Preferences.h"

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlPJ.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Prompts.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastStage.h"
#include "shell/mdlPublic.h"
#include "warehouse_requests/screens/frmVDarkhast_Havaleh.h"

#include <QComboBox>
#include <QLineEdit>

namespace warehouse_requests {

namespace {

using namespace rowkit::Prompts;

// Gives null for a null widget or one that is not a frmDarkhastStage, so both handlers test the
// result before touching a view.
frmDarkhastStage *stageOf(QWidget *w)
{
    return qobject_cast<frmDarkhastStage *>(w);
}

void showStock(QWidget *w)
{
    frmDarkhastStage *form = stageOf(w);
    if (!form || !gMainConnection || !mdlPJ::HasDataRows(form->DataViewDarkhastHa))
        return;
    const rowkit::Record row = form->DataViewDarkhastHa->CurrentRecord();
    if (row.text(u"KalaID").isEmpty())
        return;
    db::Database &db = gMainConnection->db();
    // The warehouse the site counts in; every warehouse when none is set.
    const QString warehouse = db::preferences::stockWarehouse(db);
    QVariantList out;
    if (gMainConnection->CallSP(
            QStringLiteral("sp_GetVaredehSadereh"),
            {warehouse, form->DataViewDarkhast->CurrentRecord().value(u"Date"), row.value(u"KalaID"), QString()}, out)
        != 0) {
        // A result other than 0 is a failure: the outputs stay unread and the connection's error
        // text is shown instead of a stock.
        mdlTemplate::MsgBox(gMainConnection->LastError(), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
        return;
    }
    db::stock::Movement m;
    // The outputs are read by position, unconfirmed before confirmed. stockMessage prints
    // confirmed first, so the two orders must not be mixed up.
    m.receivedUnconfirmed = Decimal::fromVariantOrZero(out.value(0));
    m.receivedConfirmed = Decimal::fromVariantOrZero(out.value(1));
    m.issuedUnconfirmed = Decimal::fromVariantOrZero(out.value(2));
    m.issuedConfirmed = Decimal::fromVariantOrZero(out.value(3));
    const QString name =
        db.scalar(QStringLiteral("SELECT Dsc FROM vw_aKala WHERE KalaSN = ?"), {row.value(u"KalaID")}).toString();
    mdlTemplate::MsgBox(stockMessage(name, m), MsgBoxRight | MsgBoxRtlReading, QStringLiteral("موجودي كالا "));
}

void showDeliveryState(QWidget *w)
{
    frmDarkhastStage *form = stageOf(w);
    if (!form)
        return;
    const rowkit::Record header = form->DataViewDarkhast->CurrentRecord();
    if (header.text(u"DarkhastSN").isEmpty())
        return;
    if (form->CurrentStatus() != requests::Approved) {
        mdlTemplate::MsgBox(QStringLiteral("اين درخواست تصويب نشده است"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("توجه"));
        return;
    }
    const QString kind = form->DataViewTKhadamat ? form->DataViewTKhadamat->CurrentRecord().text(u"Sharh") : QString();
    // The key comes from the record, but date, number and department are passed as the texts the
    // form shows.
    frmVDarkhast_Havaleh::Open(Key::fromVariantOrZero(header.value(u"DarkhastSN")), form->txtDate->text(),
                               form->txtDarkhastNO->text(), form->dbcDepID->currentText(), kind);
}

} // namespace

requests::RowButton stockButton()
{
    return {QStringLiteral("Command1"), QStringLiteral("موجودي كالا"), showStock};
}

requests::RowButton deliveryStateButton()
{
    return {QStringLiteral("cmdViewHavaleh"), QStringLiteral("وضعيت تحويلي"), showDeliveryState};
}

// A doubled line end leaves a blank line between name, received, issued and stock. The last figure
// comes from Movement's own stock(), so its rule is not repeated here.
QString stockMessage(const QString &goodsName, const db::stock::Movement &m)
{
    const QString crlf = QStringLiteral("\r\n");
    const auto n = [](Decimal d) { return mdlPublic::FormatAmount(d); };
    return QStringLiteral("نام : ") + goodsName + crlf + crlf + QStringLiteral("مقداروارده تاييد شده = ")
        + n(m.receivedConfirmed) + crlf + QStringLiteral("مقداروارده تاييد نشده = ") + n(m.receivedUnconfirmed) + crlf
        + crlf + QStringLiteral("مقدارصادره تاييد شده = ") + n(m.issuedConfirmed) + crlf
        + QStringLiteral("مقدارصادره تاييد نشده = ") + n(m.issuedUnconfirmed) + crlf + crlf
        + QStringLiteral("موجودي كالا = ") + n(m.stock()) + crlf;
}

requests::StageConfig withStockButtons(requests::StageConfig config)
{
    // Assignment replaces the rowButtons the configuration already held; it does not append to
    // them.
    config.rowButtons = {stockButton(), deliveryStateButton()};
    return config;
}

} // namespace warehouse_requests
