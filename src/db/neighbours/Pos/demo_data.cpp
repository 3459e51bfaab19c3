// Demo rows of the stores' database: the first forty goods of the catalogue
// are sold in the stores (every third one taxable), the three stores by
// their site identifiers, and the stock of each product in each store.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

struct StoreRow {
    int identifier; // site identifier 0.identifier
    const char16_t *name;
};

const StoreRow kStores[] = {
    {401, u"فروشگاه ونك"},
    {402, u"فروشگاه صادقيه"},
    {403, u"فروشگاه قزوين"},
};

constexpr int kProducts = 40;

void fill(db::Database &d)
{
    const QString names = QStringLiteral("SELECT Dsc FROM Anbar.aKala WHERE KalaSN = ?");
    for (int serial = 1; serial <= kProducts; ++serial) {
        const QVariant goods = demo::key(serial, 101);
        demo::insert(d, QStringLiteral("Pos.Product"),
                     {QStringLiteral("ProductId"), QStringLiteral("ProductName"), QStringLiteral("IsTaxable")},
                     {goods, d.scalar(names, {goods}).toString(), serial % 3 == 0 ? 1 : 0});
    }
    for (const StoreRow &s : kStores)
        demo::insert(d, QStringLiteral("Pos.Store"), {QStringLiteral("Identifier"), QStringLiteral("sName")},
                     {demo::identifier(s.identifier), QString::fromUtf16(s.name)});
    int n = 0;
    for (const StoreRow &s : kStores) {
        for (int serial = 1; serial <= kProducts; ++serial) {
            ++n;
            demo::insert(d, QStringLiteral("Pos.StoreStock"),
                         {QStringLiteral("Identifier"), QStringLiteral("ProductId"), QStringLiteral("Mojoodi")},
                         {demo::identifier(s.identifier), demo::key(serial, 101), (n * 37) % 250});
        }
    }
}

// After the warehouse database, whose goods it names.
const bool registered = db::DemoData::add({150, QStringLiteral("Pos"), fill});

} // namespace
