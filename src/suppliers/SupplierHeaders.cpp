// Which header each line, link and schedule table of suppliers, price
// lists, local lists and contracts belongs to (db/HeaderRelations.h): a
// write to a child row takes its header's lock first, and a header column
// the rows were judged against is held while rows exist. A list's type
// decides which of its rows' figures are kept, so it is not changed under
// its rows (the entry screens lock the type combo as soon as a row exists);
// a local list's supplier is judged again against its rows by its guard.

#include "db/HeaderRelations.h"

namespace suppliers {

namespace {

using db::HeaderRelations::relation;

const QString kTypeWithRows = QStringLiteral("نوع قرارداد پس از ثبت رديفها قابل تغيير نمي باشد");

const QStringList kListType{QStringLiteral("NoeGharardadID")};

const bool declared = db::HeaderRelations::declare({
    // Price lists and production contracts.
    relation("tGharardadHa", "GharardadHaSN", "GharardadId", "tGharardad", "GharardadSN", kListType, kTypeWithRows),
    relation("tGharardadKelvandar", "GharardadKelvandarSN", "GharardadID", "tGharardad", "GharardadSN"),
    relation("Cycle", "CycleId", "GharardadID", "tGharardad", "GharardadSN"),
    relation("AutomaticDemandsEdits", "TableId", "GharardadId", "tGharardad", "GharardadSN"),
    relation("tGharardadXParam", "GharardadXParamSN", "GharardadID", "tGharardad", "GharardadSN"),
    relation("tZamanbandiePardakht", "ZamanbandiePardakhtSN", "GharardadID", "tGharardad", "GharardadSN"),
    relation("tAvarezeGharardad", "AvarezeGharardadSN", "GharardadID", "tGharardad", "GharardadSN"),
    relation("tGharardadHaXParam", "GharardadHaXParamSN", "GharardadHaID", "tGharardadHa", "GharardadHaSN"),
    relation("tZamanbandieTahvil", "ZamanbandieTahvilSN", "GharardadHaID", "tGharardadHa", "GharardadHaSN"),
    // A receipt link took the receipt row of the contract row's goods.
    relation("tGharardadHaXSanad", "GharardadHaXSanadSN", "GharardadHaID", "tGharardadHa", "GharardadHaSN",
             {QStringLiteral("KalaID")}, QStringLiteral("كالاي اين رديف رسيد انبار دارد و قابل تغيير نمي باشد")),
    // Local lists.
    relation("tGharardadHaLocal", "GharardadHaSN", "GharardadId", "tGharardadLocal", "GharardadSN", kListType,
             kTypeWithRows),
    relation("tGharardadKelvandarLocal", "GharardadKelvandarSN", "GharardadID", "tGharardadLocal", "GharardadSN"),
    // Commercial contracts.
    relation("tContractHa", "ContractHaID", "ContractID", "tContract", "ContractID"),
    relation("tContractHaBrand", "ContractHaBrandID", "ContractID", "tContract", "ContractID"),
    // The stages' users; a supplier's services and capacity in a unit.
    relation("StatusChanges", "StatusChangesId", "StatusId", "Status", "StatusId"),
    relation("tPeymankarXPKhadamat", "PeymankarXPKhadamatSN", "KelvandarXPeymankarID", "tKelvandarXPeymankar",
             "KelvandarXPeymankarSN"),
    relation("tZarfiateTolid", "ZarfiateTolidSN", "KelvandarXPeymankarID", "tKelvandarXPeymankar",
             "KelvandarXPeymankarSN"),
    relation("tKelvandarXTKhadamat", "KelvandarXTKhadamatSN", "KelvandarID", "tKelvandar", "KelvandarSN"),
});

} // namespace

} // namespace suppliers
