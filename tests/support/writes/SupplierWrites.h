#pragma once
// Writes of the supplier master that the random runs share: the supplier
// screens' targets, the demo users who make them, and the writes a run of
// another subsystem makes on suppliers beside its own (a supplier added,
// linked to a unit or deleted).

#include "support/RandomWrites.h"

#include "db/Bind.h"
#include "db/Decimal.h"
#include "db/Key.h"

#include <optional>

namespace testsupport::writes {

// The demo users the runs act as (README "Demo users").
namespace users {
constexpr int kSuper = 55;
constexpr int kBuyer = 104;           // procurement expert, Tehran
constexpr int kOtherBuyer = 109;      // procurement expert of Qazvin and Saveh: none at the runs' location
constexpr int kConfirmer = 102;
constexpr int kApprover = 103;
constexpr int kAccountant = 106;
constexpr int kNoRights = 107;
constexpr int kStructureClerk = 126;
constexpr int kStructureViewer = 127;
} // namespace users

using db::kv;
using db::dv;
Key key(QStringView text);

// The fraction of the keys the runs' location writes (its site identifier).
Key siteFraction();
// The procurement unit of the runs' location (Tehran).
Key siteUnit();
// Today by the server's clock, eight digits.
QString today(db::Database &db);

// The values a test case writes, given as "column=value;column=value".
QVariantMap columnValues(const QString &text);
// A new row of `list` (of a price list or a local list) naming `goods`, with
// the prices of `prices` (as columnValues reads them), as its insert
// procedure takes it.
QVariantMap newListRow(const QVariant &list, const QVariant &goods, const QString &prices);

// Any row of `sql`, each as likely (pick() leans to the first ones).
std::optional<PickedRow> anyRow(WriteStep &s, const QString &sql, const QVariantList &params = {});

// A supplier as a write names one: mostly one the unit's lists offer (an
// active link to the unit), now and then one linked elsewhere or inactive,
// any supplier, or a key of no supplier. Empty when there is none.
std::optional<Key> supplierToName(WriteStep &s);

// The targets of the supplier screens.
const rowkit::RowWriter::Target &suppliersTarget();
const rowkit::RowWriter::Target &unitLinksTarget();

// A supplier added on the supplier master (the super user; a buyer is
// refused), with a number (now and then one in use) and maybe a party.
void newSupplier(WriteStep &s);
// A supplier deleted on the supplier master, those that documents name
// first; now and then (`withLinks`) its unit links go before it.
void deleteSupplier(WriteStep &s, bool withLinks);
// A unit link added, made active or inactive, or deleted.
void changeUnitLink(WriteStep &s);

} // namespace testsupport::writes
