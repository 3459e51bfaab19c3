#pragma once
// The buttons the type-2 request stage screens add under the rows: the
// stock of the current row's goods ("موجودي كالا") and what the warehouse
// issued against the request ("وضعيت تحويلي").

#include "db/WarehouseStock.h"
#include "requests/StageConfig.h"

namespace warehouse_requests {

requests::RowButton stockButton();
requests::RowButton deliveryStateButton();
// The configuration with both buttons under the rows.
requests::StageConfig withStockButtons(requests::StageConfig config);

// The stock message of a goods: its received and issued quantities,
// confirmed and not, and the stock they leave.
QString stockMessage(const QString &goodsName, const db::stock::Movement &m);

} // namespace warehouse_requests
