#pragma once
// Approved price lists: their codes, the number series of a year, the margin
// of a row and the stored state that the procedures and the write guards of
// the lists decide by. Production contracts share the header table; every
// rule here takes only price lists (IsProduction 0).

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/Numbering.h"
#include "suppliers/SupplierLists.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace suppliers::pricelists {

// Status of a list (Vaziyat).
constexpr int kTemporary = 1;
constexpr int kFinal = 2;

// tlimit: the national scope.
Key nationalScope();
// tNoeGharardad: firm purchase, consignment, booth.
Key firmPurchaseType();
Key consignmentType();
Key boothType();

// The number series of the lists whose AzDate falls in `year`:
// yy100000 .. yy999999 with yy = year mod 100 (1404: 4100000, 4100001, ...).
// A list keeps its number when its AzDate moves to another year; the series
// of that year is a range of its own, so the two never meet.
db::Numbering::Series numberSeries(int year);
// The year of a stored date (its first four digits); empty for a bad date.
std::optional<int> yearOf(const QString &date);

// The net purchase price of a row:
// F = Price - Discount - Price x DiscountPercent / 100 + Vat + Price x VatPercent / 100
// (the lists read it from the view vw_GharardadHaPrice, which computes the same).
struct RowPrices {
    Decimal price, discount, discountPercent, vat, vatPercent;
    Decimal salePrice, saleDiscountPercent;
};
Decimal finalPrice(const RowPrices &row);
// The margin in percent, (S - F) x 100 / S with S the consumer price after
// its discount; empty when S is 0.
std::optional<Decimal> margin(const RowPrices &row);

// What the save of a row does with its margin.
enum class MarginVerdict { Accept, Ask, Refuse, NoConsumerPrice };
// Below `minValue` refuses, below `minWarning` asks; a threshold left empty
// (its key missing) skips its check.
MarginVerdict checkMargin(const RowPrices &row, std::optional<Decimal> minValue, std::optional<Decimal> minWarning);

// The site's margin thresholds in percent (the preferences MinMarginValue
// and MinMarginWarning); a key missing leaves its check out.
struct MarginThresholds {
    std::optional<Decimal> minValue, minWarning;
};
MarginThresholds marginThresholds(db::Database &db);
// Why a row is not saved for its margin: a net purchase price below zero
// (a discount larger than the price and its duties), no consumer price, or
// a margin below the site's least; empty when it may be saved. The screens show it
// before the save, and the writes of the rows (the row guards, the Excel
// import) refuse with it.
QString marginRefusal(const RowPrices &row, const MarginThresholds &t);
// The question a margin below the warning threshold asks.
QString marginQuestion(const MarginThresholds &t);
// The price columns of a row (tGharardadHa, tGharardadHaLocal) the margin
// follows; `local`: a local row, whose margin is on the consumer price as it
// is.
QStringList marginColumns();
RowPrices rowPrices(const QVariantMap &row, bool local);

// A list as stored. Production contracts read as no list at all.
struct StoredList {
    Key key;
    qint64 number = 0;
    int vaziyat = 0;
    std::optional<Key> stage; // StatusId
    std::optional<Key> parent;
    std::optional<Key> scope; // LimitId
    std::optional<Key> type;  // NoeGharardadID
    int version = 1;
    bool final() const { return vaziyat == kFinal; }
};
// `lock`: the list's row is held until the transaction ends, so that its
// rows, stores and status move one after the other (the guards of its rows
// and stores, and of its header, take it first).
std::optional<StoredList> storedList(db::Database &db, const QVariant &key, bool lock = false);
bool hasRows(db::Database &db, const QVariant &key);

// The stages.
struct Stage {
    Key id;
    int code = 0;
    bool end = false;
};
std::optional<Stage> stage(db::Database &db, const QVariant &id);
std::optional<Stage> firstStage(db::Database &db);
// The next stage by Code; none after the end stage, which is the last
// whatever stages follow it by Code.
std::optional<Stage> nextStage(db::Database &db, const Stage &from);
std::optional<Stage> previousStage(db::Database &db, const Stage &from);
bool actsAt(db::Database &db, int user, const Key &stage);

// Central server and store servers. The site names its central database
// server (CentralServer of the [PriceLists] section of the site settings);
// a workstation whose main connection names another server works on a
// store's own server and sees only the lists assigned to the store unit
// whose tKelvandar.res1f names that server. With no central server set, or
// on the central server itself, no condition (empty: every list).
// `listKey` is the list key's column in the query the condition goes into.
std::optional<Condition> storeServerScope(const QString &serverName, const QString &centralServer,
                                          const QString &listKey = QStringLiteral("tGharardad.GharardadSN"));

} // namespace suppliers::pricelists
