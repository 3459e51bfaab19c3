#pragma once
// The printed permits, transfer ("MojavezEnteghal") and trust delivery
// ("MojavezAmani"): one line per permit row, closed rows included, in row
// order, each with the permit's header, kind, department and signers. Every
// join is an outer one: a permit without rows gives one line with empty row
// columns.
//
// Columns: MojavezSN, MojavezNO, Date ("yyyy/mm/dd"), DarkhastKonandeh,
// TaeedKonandeh, TasvibKonandeh (empty when not signed), Tozih, Vaziyat (the
// status number), Vaziat (the status text: 2 prints "تصويب نشده"; none for 3
// and 5), Sharh, Depname, Kala, KalaCode, GKala, Vahed, Tedad, TedadTasvib,
// Description (the row's remark), FAnbar, TAnbar (empty when not set),
// DarkhastNO (the request's number, if any); trust permits also TarafeSanad.

#include <QString>

namespace permits {

// The query of the permit type (8 or 9); its one `?` takes MojavezSN.
QString permitPrintSql(int type);

} // namespace permits
