#pragma once
// The printed purchase request ("Darkhast"): one line per request row,
// ordered by row number, with the request's header, its kind, department
// and signers repeated on every line. A request without rows still gives
// one line (its row columns empty), so that its header prints.
//
// Columns: DarkhastSN, DarkhastNO, Date, DarkhastKonandeh, TaeedKonandeh,
// TasvibKonandeh, Tozih, Vaziyat (the status number), Vaziat (the status
// text; none for a request being drafted), Sharh (the kind), Depname, Radif,
// Kala, KalaCode, Vahed, Tedad, TedadTasvib, Anbar, NiazDate, NiazTDate,
// Description, GKala, Amvali, DarkhastKonandehDate, TaeedKonandehDate,
// TasvibKonandehDate, DepName. Dates read "yyyy/mm/dd".
//
// Amvali (the goods need the property office's confirmation) is 0: the
// goods list keeps no such mark.

#include <QString>

namespace requests {

// The query; its one `?` takes the request's DarkhastSN.
QString darkhastPrintSql();

} // namespace requests
