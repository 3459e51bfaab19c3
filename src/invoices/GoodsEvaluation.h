#pragma once
// The goods evaluation: each goods of a set of invoices set against what the
// unit paid for it over the last year. Two prints read it: the invoice's
// evaluation (per goods and source, the warehouse's rial unit values and the
// invoices' unit prices) and the cheque request's (per goods, the last, the
// highest and the lowest purchase).
//
// The year ends on a given day and starts on the same day a year earlier
// (Esfand 30 becomes Esfand 29). The prints' footnote names the same days.
//
// What counts, for the goods of the invoices, within the year:
//   - purchases: the lines of the unit's other final invoices (store
//     invoices from status 2 on) in rials with a quantity, by invoice date:
//     the invoices evaluated are set against the earlier ones, never among
//     them, and an invoice in a currency has no rial price; their source is
//     the party (aTarafeSanad) of the invoice's supplier, 0 when it has none;
//   - warehouse receipts: rows in force with a rial unit value (FeeRiali) of
//     final receipts into the unit's warehouses, by document date; their
//     source is the document's party, 0 when it has none.
// Unit prices and averages are exact decimals rounded to four places.

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/RecordSet.h"

#include <QList>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace invoices::evaluation {

struct Period {
    QString from, to; // yyyymmdd
};

// The year ending on `date` (yyyymmdd); nullopt when it is no valid date.
std::optional<Period> periodEndingOn(QStringView date);
// The day a cheque request's year ends: its confirmation date, or its own
// date while it has none.
QString requestPeriodEnd(const QString &confirmed, const QString &requested);

// The footnote's own text, and the footnote the prints show: a right-to-left
// embedding mark, that text, then "(از تاريخ yyyy/mm/dd تا تاريخyyyy/mm/dd)".
QString footnoteText();
QString footnote(const Period &period);
// The reference line: the embedding mark, the caption and the value.
QString referenceLine(const QString &caption, const QString &value);

// What an evaluation is of: the invoices, their unit, what the print's
// reference line names and the year (none when the date is no valid date).
struct Subject {
    QList<Key> invoices;
    Key unit;
    QString reference;
    std::optional<Period> period;
};
// An invoice: its own year; its number. nullopt when there is no such
// invoice.
std::optional<Subject> invoiceSubject(db::Database &db, Key invoice);
// A cheque request: the invoices of its lines and its year; its key (the
// request's serial). nullopt when there is no such request.
std::optional<Subject> requestSubject(db::Database &db, Key request);

struct Goods {
    Key kala;
    QString code, name, unit;
};

struct Purchase {
    Key kala, invoice, line;
    QString number, date;
    Key party; // 0: none
    QString partyName, supplierName;
    Decimal quantity, amount, unitPrice;
};

struct Receipt {
    Key kala, document, row;
    QString date;
    Key party; // 0: none
    QString partyName;
    Decimal quantity, unitValue;
};

struct History {
    QList<Goods> goods; // by goods code
    QList<Purchase> purchases;
    QList<Receipt> receipts;
};

// The goods of `invoices` with the unit's purchases and receipts of them in
// the period.
History historyOf(db::Database &db, const QList<Key> &invoices, Key unit, const Period &period);

// Per goods and source (_SP_DarkhastCheck_Arzaibi_Factor): KalaCode,
// KalaDsc, Vahed, TarafeSanadSN, TarafeSanadDsc, the receipts' MAX-, AVG-,
// MINGheymateVaredeh, LastGheymatAnbar, SUMMeghdareVaredeh and the
// purchases' MAX-, AVG-, MINGheymatF, LastGheymat, SUMFactor. A goods with
// no history has one row of source 0 without figures.
db::RecordSet bySource(const History &history);

// Per goods (_SP_DarkhastCheck_Arzaibi2): KalaCode, KalaDsc, Vahed; for the
// last purchase (Last…), the highest unit price (max…) and the lowest
// (min…): TarafeSanadDsc (the party, else the supplier), Gheymat,
// MablaghKol, Tedad, FactorNo, FactorDate (yyyy/mm/dd); then SumFactor (the
// quantities), SumMablaghKol (the amounts) and AvgGheymat (their quotient).
// Equal prices go to the later purchase. A goods with no purchase has its
// row without figures.
db::RecordSet lastHighestLowest(const History &history);

} // namespace invoices::evaluation
