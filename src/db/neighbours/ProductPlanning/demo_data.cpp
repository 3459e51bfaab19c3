// Demo rows of the production-planning database: the firm's factories.

#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"

namespace {

void fill(db::Database &d)
{
    // Shared by the three inserts below, whose values must keep this order; a new column needs a
    // value in each of them.
    const QStringList cols = {QStringLiteral("FactorySN"), QStringLiteral("FactoryCode"),
                              QStringLiteral("Name"),      QStringLiteral("Identifier"),
                              QStringLiteral("Address"),   QStringLiteral("Description")};
    // Two numbers with different roles: the row's key is 1.101, while the site identifier is
    // 0.842. The key fraction stays 101 for all three factories and only the identifier tells
    // their sites apart.
    demo::insert(d, QStringLiteral("ProductPlanning.pFactory"), cols,
                 {demo::key(1, 101), QStringLiteral("F01"), QStringLiteral("كارخانه قزوين"), demo::identifier(842),
                  QStringLiteral("قزوين، شهرك صنعتي البرز، خيابان ابن سينا"),
                  QStringLiteral("توليد بطري و درب به روش تزريق و بادي")});
    demo::insert(d, QStringLiteral("ProductPlanning.pFactory"), cols,
                 {demo::key(2, 101), QStringLiteral("F02"), QStringLiteral("كارخانه ساوه"), demo::identifier(315),
                  QStringLiteral("ساوه، شهرك صنعتي كاوه، خيابان نهم"), QStringLiteral("توليد مواد شوينده و پركني")});
    demo::insert(d, QStringLiteral("ProductPlanning.pFactory"), cols,
                 {demo::key(3, 101), QStringLiteral("F03"), QStringLiteral("كارخانه اشتهارد"), demo::identifier(101),
                  QStringLiteral("اشتهارد، شهرك صنعتي، فاز دو"), QStringLiteral("چاپ اتيكت و بسته بندي")});
}

// Only the function is handed over here; the rows are inserted when fill is later called with a
// database.
const bool registered = db::DemoData::add({140, QStringLiteral("ProductPlanning"), fill});

} // namespace
