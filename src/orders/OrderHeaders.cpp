// Which header each child table of orders belongs to (db/HeaderRelations.h):
// an order's lines and its stage plan belong to the order, a delivery plan
// to its order line (and so, from the top down, to the order). The write
// layer holds the header before every write to them; an order's kind and
// unit, which its lines were judged by, do not change under them.

#include "db/HeaderRelations.h"

namespace orders {

namespace {

using db::HeaderRelations::declare;
using db::HeaderRelations::relation;

// One message for both relations: a master with lines and stages is refused
// by whichever is looked at first.
const QString kKindAndUnit = QStringLiteral("نوع و واحد سفارشي كه رديف يا مراحل دارد تغيير نمي كند");

const bool lines = declare(relation("tSefareshHa", "SefareshHaSN", "SefareshID", "tSefaresh", "SefareshSN",
                                    {QStringLiteral("NoeSefaresh"), QStringLiteral("KelvandarID")}, kKindAndUnit));
const bool stagePlan = declare(relation("tSefareshXMarahel", "SefareshXMarahelSN", "SefareshID", "tSefaresh",
                                        "SefareshSN", {QStringLiteral("NoeSefaresh")}, kKindAndUnit));
const bool deliveries =
    declare(relation("tZamanBandieErsal", "ZamanBandieErsalSN", "SefareshHaID", "tSefareshHa", "SefareshHaSN"));

} // namespace

} // namespace orders
