#pragma once
// The printed request from the warehouse ("DarkhastKala"), transfer request
// ("DarkhastEnteghal") and production request ("DarkhastTFA"): one line per
// open row (closed rows never print), by row number, each with the request's
// header, kind, department and signers. Every join is an outer one: a
// request without rows gives one line with empty row columns.
//
// Columns: DarkhastSN, DarkhastNO, Date, DarkhastKonandeh, TaeedKonandeh,
// TasvibKonandeh, Tozih, Vaziyat (status number), Vaziat (status text: 2
// prints "تصويب نشده"; none for 3 and 5), Sharh, Depname (and DepName),
// Radif, Kala (the free goods name when the row has no coded goods),
// KalaCode, Vahed, Tedad, TedadTasvib, NiazDate, NiazTDate, Description,
// GKala, Amvali (0), the three signers' dates; type 2 Anbar (the row's
// ship-to warehouse); types 3 and 4 FAnbar (the request's source
// warehouse); type 4 Factory. Dates read "yyyy/mm/dd".

#include <QString>

namespace warehouse_requests {

// The query of the request type (2, 3 or 4); its one `?` takes DarkhastSN.
QString warehousePrintSql(int type);

} // namespace warehouse_requests
