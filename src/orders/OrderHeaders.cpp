// Which header each child table of orders belongs to (db/HeaderRelations.h):
// an order's lines and its stage plan belong to the order, a delivery plan
// to its order line (and so, from the top down, to the order). The write
// layer holds the header before every write to them; an order's kind and
// unit, which its lines were judged by, do not change under them.

#include "db/HeaderRelations.h"

namespace orders {

namespace {

using db::HeaderRelations::declare;

// One message for both relations: a master with lines and stages is refused
// by whichever is looked at first.
const QString kKindAndUnit = QStringLiteral("نوع و واحد سفارشي كه رديف يا مراحل دارد تغيير نمي كند");

const bool lines = declare({QStringLiteral("tSefareshHa"),
                            QStringLiteral("SefareshHaSN"),
                            QStringLiteral("SefareshID"),
                            QStringLiteral("tSefaresh"),
                            QStringLiteral("SefareshSN"),
                            {QStringLiteral("NoeSefaresh"), QStringLiteral("KelvandarID")},
                            kKindAndUnit});
const bool stagePlan = declare({QStringLiteral("tSefareshXMarahel"),
                                QStringLiteral("SefareshXMarahelSN"),
                                QStringLiteral("SefareshID"),
                                QStringLiteral("tSefaresh"),
                                QStringLiteral("SefareshSN"),
                                {QStringLiteral("NoeSefaresh")},
                                kKindAndUnit});
const bool deliveries = declare({QStringLiteral("tZamanBandieErsal"),
                                 QStringLiteral("ZamanBandieErsalSN"),
                                 QStringLiteral("SefareshHaID"),
                                 QStringLiteral("tSefareshHa"),
                                 QStringLiteral("SefareshHaSN"),
                                 {},
                                 {}});

} // namespace

} // namespace orders
