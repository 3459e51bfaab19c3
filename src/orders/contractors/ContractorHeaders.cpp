// Which header each child table of contractor documents belongs to
// (db/HeaderRelations.h): a send-and-receive document's lines belong to it
// and each line's notices to the line (and so, from the top down, to the
// document); a stock document's rows to the stock document. The write layer
// holds the header before every write to them, so that a status move never
// commits beside a line write it did not see; a stock document's rows, the
// contractor's goods, keep their contractor.

#include "db/HeaderRelations.h"

namespace contractors {

namespace {

using db::HeaderRelations::declare;
using db::HeaderRelations::relation;

const bool lines =
    declare(relation("tErsalDaryaftHa", "ErsalDaryaftHaSN", "ErsalDaryaftID", "tErsalDaryaft", "ErsalDaryaftSN",
                     {QStringLiteral("KelvandarID")}, QStringLiteral("واحد سند تغيير نمي كند")));
const bool notices = declare(
    relation("tElameErsalDaryaft", "ElameErsalDaryaftSN", "ErsalDaryaftHaID", "tErsalDaryaftHa", "ErsalDaryaftHaSN"));
const bool stockRows = declare(relation("tMojoodiePeymankarHa", "MojoodiePeymankarHaSN", "MojoodiePeymankarID",
                                        "tMojoodiePeymankar", "MojoodiePeymankarSN", {QStringLiteral("PeymankarID")},
                                        QStringLiteral("سند موجودي به پيمانكار ديگري منتقل نمي شود")));

} // namespace

} // namespace contractors
