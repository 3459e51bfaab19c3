#pragma once
// Purchase orders: their codes, the stored state the procedures and write
// guards decide by, who may change an order at its status, the over-order
// rule of request rows, the checks a save of a header or a line runs, and
// the number series of a unit.

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/Numbering.h"
#include "db/Session.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace orders {

// tSefaresh.NoeSefaresh.
enum Kind { Plain = 0, Master = 1, SendReceive = 2 };
// tSefaresh.Res2f. 2, 3, 5 and 6 are never set by the program; an order
// holding one counts as not temporary.
enum Status { Temporary = 1, Final = 4 };

// The access items of orders.
inline const QString kHeaderItem = QStringLiteral("tSefaresh");
inline const QString kLinesItem = QStringLiteral("tSefareshHa");
inline const QString kPlanItem = QStringLiteral("tZamanBandieErsal");
inline const QString kStagePlanItem = QStringLiteral("tSefareshXMarahel");
inline const QString kReopenItem = QStringLiteral("cmdMovaghatSefaresh");
inline const QString kPermitsItem = QStringLiteral("cmdDarjMojavezKharid");
inline const QString kMasterStatusItem = QStringLiteral("JariNahaiee");
inline const QString kStagesItem = QStringLiteral("tMarahelSefaresh");
// Management's decision on flagged orders, and the date correction of
// temporary plain orders.
inline const QString kDecisionItem = QStringLiteral("mnuTaeedeSefaresh");
inline const QString kDateItem = QStringLiteral("mnuEditSefaresh");

// What a save of an order or a line is refused with, by the screen first
// and by the write again.
inline const QString kMasterByRequest = QStringLiteral(" سفارش مرحله دار بايد طبق درخواست باشد.");
inline const QString kPlainByRequest = QStringLiteral(" سفارش خريد بايد طبق درخواست باشد.");
inline const QString kLaterThanToday = QStringLiteral("تاريخ سفارش از تاريخ روز جلوتر است.");
inline const QString kBeforeRequest = QStringLiteral(" تاريخ سفارش قبل از تاريخ درخواست ميباشد.");
inline const QString kMasterAndStage = QStringLiteral("هر دو سفارش مرجع و مرحله سفارش بايد انتخاب شود");
inline const QString kRemoveLinesFirst = QStringLiteral(" ابتدا کل رديفهاي سفارش حذف شود.");
inline const QString kNoQuantity = QStringLiteral("مقدار سفارشي بايد بيشتر از صفر باشد");
// A request row the order pickers would not offer (not approved, closed, of
// another type or of a kind the unit does not handle).
inline const QString kNotOrderable = QStringLiteral("اين رديف درخواست براي سفارش قابل انتخاب نيست");

// tSefaresh.VaziateTaeed; NULL until management decides.
enum Decision { Reject = 1, Negotiate = 2, Buy = 3 };

struct StoredOrder {
    Key key;
    int kind = Plain;
    int status = Temporary;
    Key unit;
    std::optional<Key> supplier;
    QString date;
    std::optional<Key> master;
    std::optional<Key> stage;
    bool flagged = false;             // TaeedShavad: management decides it
    std::optional<int> decision;      // VaziateTaeed
};

// The order as stored; `lock` holds its row until the transaction ends.
std::optional<StoredOrder> storedOrder(db::Database &db, const QVariant &key, bool lock = false);
bool hasLines(db::Database &db, const QVariant &order);
// Whether the order's purchase permits are registered in the warehouse
// database (they copy its lines, once).
bool permitsRegistered(db::Database &db, const QVariant &order);

// Header, lines and delivery plans of an order above 1 are the super
// user's only; below, the table rights decide.
bool editable(const db::Session &session, int status);

// Why an order (or one of its lines, `line` given) may not be deleted:
// invoice lines, purchase permits or, for an order, orders placed under it
// name it. Empty when nothing does.
QString deleteRefusal(db::Database &db, const QVariant &order, const QVariant &line = {});

// All order lines of one request row together stay within 110 percent of
// its approved quantity.
struct OverOrder {
    Decimal approved;   // the request row's approved quantity
    Decimal ordered;    // on its other order lines
    Decimal quantity;   // the line being saved
    Decimal limit() const { return approved + approved.percent(Decimal::fromWhole(10)); }
    bool exceeds() const { return quantity + ordered > limit(); }
    // The five lines the refusal shows.
    QString message() const;
};
// The request row's figures, `line` left out of what is ordered; `lock`
// holds the request row until the transaction ends, so that two buyers
// ordering it at once are judged one after the other. Empty when the
// request row does not exist.
std::optional<OverOrder> overOrder(db::Database &db, Key requestRow, const QVariant &line, Decimal quantity,
                                   bool lock);

// The earliest date of the requests the order's lines order; empty without
// one. The date of the request of a request row.
QString earliestRequest(db::Database &db, const QVariant &order);
QString requestDate(db::Database &db, Key requestRow);
// Whether some stored line of the order orders a request row; empty when the
// order has no line.
std::optional<bool> linesFromRequests(db::Database &db, const QVariant &order);

// What a save of the header shows before it writes, every check run (a
// send-and-receive order tells only the first that fails). The order's
// lines are those stored, whatever its lines grid shows.
struct HeaderDraft {
    QVariant key;              // the order's key (a new one matches no line)
    QString date;
    bool master = false;       // a master order is chosen
    bool stage = false;        // a stage is chosen
    int kind = Plain;
    QString today{};           // masters and send-and-receive orders: none after it
};
QStringList headerRefusals(db::Database &db, const HeaderDraft &draft);

// What a save of a line shows before it writes, every check run.
struct LineDraft {
    QString orderDate;
    QString today;
    bool underMaster = false;   // the order names a master order
    std::optional<Key> requestRow;
    QVariant line;              // the line's key (a new one matches no line)
    Decimal quantity;
    int kind = Plain;           // a master's lines order request rows; send-and-receive lines are not checked
};
QStringList lineRefusals(db::Database &db, const LineDraft &draft);

// The master orders an order of `kind` may be placed under: the unit's
// masters, only current ones (status 1 or empty) for send-and-receive
// orders. A condition on tSefaresh's own columns, as a combo's list takes it.
struct Condition {
    QString sql;
    QVariantList params;
};
Condition mastersOffered(int kind, Key unit);

// The goods a line's goods list offers on a request row of `group` (none:
// a row without a group), on an order of `kind`: the group's active goods;
// without a group every goods, the active ones on a master. A condition
// over vw_aKala's own columns, as a combo's list takes it.
Condition goodsOffered(int kind, const std::optional<Key> &group);

// Why a line of an order of `kind` may not name `goods` in `unit` on the
// request row. It may name the row's own goods in the row's unit (or the
// goods' own), a goods its goods list offers on the row (a row without
// coded goods, or a plain order's row that names a group: the picker
// leaves the goods open there) in that goods' unit, or, on a row without
// coded goods, no goods in any unit. Empty when it may.
QString rowGoodsRefusal(db::Database &db, Key requestRow, int kind, const std::optional<Key> &goods,
                        const std::optional<Key> &unit);
inline const QString kNotTheRowsGoods = QStringLiteral("كالا و واحد اين رديف سفارش از آنچه رديف درخواست آن مي دهد نيست");

// The planned duration a stage proposes: its standard duration, 0 when it
// has none.
int standardDuration(db::Database &db, const QVariant &stage);

// The order numbers that a unit gives by itself in a year:
// 1yy0001 .. 1yy9999 with yy = year mod 100 (1405: 1050001, ...), within
// the unit's orders (numberScope).
db::Numbering::Series numberSeries(Key unit, int year);
db::Numbering::Scope numberScope(Key unit);

} // namespace orders
