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

using db::HeaderRelations::Relation;

const QString kTypeWithRows = QStringLiteral("نوع قرارداد پس از ثبت رديفها قابل تغيير نمي باشد");

Relation of(const char *child, const char *childKey, const char *link, const char *header, const char *headerKey,
            const QStringList &judged = {}, const QString &message = {})
{
    return {QString::fromLatin1(child),
            QString::fromLatin1(childKey),
            QString::fromLatin1(link),
            QString::fromLatin1(header),
            QString::fromLatin1(headerKey),
            judged,
            message};
}

const bool declared = [] {
    const QStringList type{QStringLiteral("NoeGharardadID")};
    for (const Relation &r : {
             // Price lists and production contracts.
             of("tGharardadHa", "GharardadHaSN", "GharardadId", "tGharardad", "GharardadSN", type, kTypeWithRows),
             of("tGharardadKelvandar", "GharardadKelvandarSN", "GharardadID", "tGharardad", "GharardadSN"),
             of("Cycle", "CycleId", "GharardadID", "tGharardad", "GharardadSN"),
             of("AutomaticDemandsEdits", "TableId", "GharardadId", "tGharardad", "GharardadSN"),
             of("tGharardadXParam", "GharardadXParamSN", "GharardadID", "tGharardad", "GharardadSN"),
             of("tZamanbandiePardakht", "ZamanbandiePardakhtSN", "GharardadID", "tGharardad", "GharardadSN"),
             of("tAvarezeGharardad", "AvarezeGharardadSN", "GharardadID", "tGharardad", "GharardadSN"),
             of("tGharardadHaXParam", "GharardadHaXParamSN", "GharardadHaID", "tGharardadHa", "GharardadHaSN"),
             of("tZamanbandieTahvil", "ZamanbandieTahvilSN", "GharardadHaID", "tGharardadHa", "GharardadHaSN"),
             // A receipt link took the receipt row of the contract row's goods.
             of("tGharardadHaXSanad", "GharardadHaXSanadSN", "GharardadHaID", "tGharardadHa", "GharardadHaSN",
                {QStringLiteral("KalaID")}, QStringLiteral("كالاي اين رديف رسيد انبار دارد و قابل تغيير نمي باشد")),
             // Local lists.
             of("tGharardadHaLocal", "GharardadHaSN", "GharardadId", "tGharardadLocal", "GharardadSN", type,
                kTypeWithRows),
             of("tGharardadKelvandarLocal", "GharardadKelvandarSN", "GharardadID", "tGharardadLocal", "GharardadSN"),
             // Commercial contracts.
             of("tContractHa", "ContractHaID", "ContractID", "tContract", "ContractID"),
             of("tContractHaBrand", "ContractHaBrandID", "ContractID", "tContract", "ContractID"),
             // The stages' users; a supplier's services and capacity in a unit.
             of("StatusChanges", "StatusChangesId", "StatusId", "Status", "StatusId"),
             of("tPeymankarXPKhadamat", "PeymankarXPKhadamatSN", "KelvandarXPeymankarID", "tKelvandarXPeymankar",
                "KelvandarXPeymankarSN"),
             of("tZarfiateTolid", "ZarfiateTolidSN", "KelvandarXPeymankarID", "tKelvandarXPeymankar",
                "KelvandarXPeymankarSN"),
             of("tKelvandarXTKhadamat", "KelvandarXTKhadamatSN", "KelvandarID", "tKelvandar", "KelvandarSN"),
         })
        db::HeaderRelations::declare(r);
    return true;
}();

} // namespace

} // namespace suppliers
