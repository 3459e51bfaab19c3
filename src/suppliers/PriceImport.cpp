/*
 * Brings prices from an Excel sheet into a price list in two steps. load copies the chosen sheet
 * columns into a temporary table, and insert matches the barcodes to goods, checks the rows and
 * writes them to the list in one transaction. Between the two, review can name the barcodes whose
 * margin needs a question. The object remembers whether a load is waiting and for which layout, so
 * insert works only after a successful load and uses that load up. Barcodes without a goods are
 * collected rather than stopping the import.
 */
#include "suppliers/PriceImport.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Domains.h"
#include "db/Keys.h"
#include "db/NumberFormat.h"
#include "db/Procedures.h"
#include "db/Rights.h"
#include "db/ServerToday.h"
#include "db/Statistics.h"
#include "platform/office/WorkbookReader.h"
#include "suppliers/PriceListGuards.h"
#include "suppliers/PriceLists.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace suppliers::priceimport {

namespace {

const QString kLoadFirst = QStringLiteral("ابتدا اطلاعات را در ساختار موقت درج نماييد");
const QString kInsertedOnce =
    QStringLiteral("اين اطلاعات يك بار درج شده است؛ براي درج دوباره آن را دوباره در ساختار موقت درج نماييد");
const QString kOtherType =
    QStringLiteral("نوع اين قرارداد با ساختار موقت يكي نيست؛ اطلاعات را دوباره در ساختار موقت درج نماييد");
const QString kNoLayout = QStringLiteral("براي اين نوع قرارداد ساختاري تعريف نشده است");
const QString kNoRight = QStringLiteral("شما مجاز به اين كار نيستيد");
constexpr int kBarcodeWidth = 100;
constexpr int kBatch = 100; // temporary rows per statement
constexpr int kListed = 20; // barcodes a message names at most

// The prices of loaded row `r` (columns named as the list's rows; those the
// layout lacks are 0).
pricelists::RowPrices pricesOfRow(const db::RecordSet &rows, int r)
{
    // The price rules take a row as a map by column name, so the loaded row is copied into one.
    QVariantMap row;
    const QStringList &columns = rows.columns();
    for (int c = 0; c < columns.size(); ++c)
        row.insert(columns.at(c), rows.value(r, c));
    return pricelists::rowPrices(row, false);
}

// Accepts the digits 0 to 9 alone, so text in other scripts must be converted first. Empty text is
// not a number.
bool digitsOnly(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

using db::dv;
using db::kv;

// The matched rows into the list in one prepared statement, their keys
// reserved at once: the checks of the row procedure were made for the whole
// load by the caller, in the same transaction.
void insertRows(db::Database &db, const Key &list, const Key &site, Layout layout, const db::RecordSet &rows,
                const QList<int> &matched, const QList<Key> &goodsOfRow, const Progress &progress)
{
    QStringList names{QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
                      QStringLiteral("iUserid"), QStringLiteral("idate")};
    QStringList values;
    // The barcode served to find the goods and is not a column of the list's row, so it is left
    // out here.
    for (const Target &t : targets(layout))
        if (t.key != u"BarCode")
            values << t.key;
    names += values;
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql =
        QStringLiteral("INSERT INTO tGharardadHa (%1) VALUES (%2)").arg(names.join(u", "), marks.join(u", "));
    // One call reserves a run of serials for the whole load. With 3 matched rows and a first
    // serial of 500, the rows get 500, 501 and 502, all with the site's fraction.
    const Key first = db::Keys::reserve(db, QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"),
                                        site.fraction(), int(matched.size()));
    // User and day are read once, so all rows of a load carry the same stamp.
    const QVariant user = db.session().userId;
    const QString today = db::serverToday(db);
    QSqlQuery q(db.handle());
    db.run(sql, [&] {
        if (!q.prepare(sql))
            throw db::DbError::fromSql(db.engine(), q.lastError(), sql);
    });
    for (int i = 0; i < matched.size(); ++i) {
        // `i` counts the matched rows and gives the key; `r` is the row's place among all loaded
        // rows, by which `rows` and `goodsOfRow` are indexed.
        const int r = matched.at(i);
        if (progress)
            progress(i + 1, int(matched.size()));
        // Values are bound by position, so these calls must keep the order of `names`: key, list,
        // goods, user, day, then the prices.
        q.addBindValue(db.toSqlValue(kv(Key::compose(first.serial() + i, site.fraction()))));
        q.addBindValue(db.toSqlValue(kv(list)));
        q.addBindValue(db.toSqlValue(kv(goodsOfRow.at(r))));
        q.addBindValue(user);
        q.addBindValue(today);
        // The loaded rows hold the barcode first, then `values` in order.
        for (int c = 1; c <= values.size(); ++c)
            q.addBindValue(db.toSqlValue(dv(Decimal::fromVariantOrZero(rows.value(r, c)))));
        // The database's message does not say which row failed, so the barcode is put before it.
        // The exception still ends the loop, and the caller's transaction is not committed.
        try {
            db.run(sql, [&] {
                if (!q.exec())
                    throw db::DbError::fromSql(db.engine(), q.lastError(), sql);
            });
        } catch (const db::DbError &e) {
            // A full disk or a lost server is no fault of the row.
            if (e.isSiteFailure())
                throw;
            throw db::DbError(QStringLiteral("باركد %1: %2").arg(rows.text(r, u"BarCode"), e.message()));
        }
    }
}

} // namespace

// Turns a barcode into the number goods codes are compared by. Leading zeros do not count: "00123"
// and "123" both give 123.
std::optional<qint64> goodsCodeOf(const QString &barcode)
{
    // The digits as read, in whatever script they were typed.
    QString code = NumberFormat::latinDigits(barcode).trimmed();
    // One leading character that is not a digit is dropped if digits alone follow: "A6260" gives
    // 6260, while "AB62" and a lone "A" give no code.
    if (!digitsOnly(code) && digitsOnly(QStringView(code).mid(1)))
        code = code.mid(1);
    // The limit of 16 digits keeps the conversion below within the range of a 64-bit number.
    if (!digitsOnly(code) || code.size() > 16)
        return std::nullopt;
    return code.toLongLong();
}

// An empty cell counts as 0. No value means that the cell cannot be used: a formula without a
// stored result, text that is not a number, or a number that Decimal cannot parse.
std::optional<Decimal> valueOf(const office::Cell &cell)
{
    if (cell.kind == office::Cell::Unknown)
        return std::nullopt;
    if (cell.isEmpty())
        return Decimal();
    const std::optional<QString> plain = NumberFormat::plainNumberText(cell.text);
    if (!plain)
        return std::nullopt;
    return Decimal::parse(*plain);
}

QString listText(const QStringList &items)
{
    // With 23 items the text names the first 20 and then says that 3 more follow, which keeps a
    // message readable after a large load.
    QString text = items.mid(0, kListed).join(QStringLiteral("، "));
    if (items.size() > kListed)
        text += QStringLiteral(" و %1 مورد ديگر").arg(items.size() - kListed);
    return text;
}

// Consignment and booth lists share one layout. A type with no layout gives None, for which
// targets returns nothing and load refuses.
Layout layoutOf(const std::optional<Key> &type)
{
    if (!type)
        return Layout::None;
    if (*type == pricelists::firmPurchaseType())
        return Layout::FirmPurchase;
    if (*type == pricelists::consignmentType() || *type == pricelists::boothType())
        return Layout::Percentages;
    return Layout::None;
}

// The keys serve as column names in the temporary table and, apart from the barcode, in
// tGharardadHa too. The barcode must stay first: load, insert and insertRows all address it by
// position 0.
QList<Target> targets(Layout layout)
{
    const Target barcode{QStringLiteral("BarCode"), QStringLiteral("باركد")};
    switch (layout) {
    case Layout::FirmPurchase:
        return {barcode,
                {QStringLiteral("Price"), QStringLiteral("قيمت خريد")},
                {QStringLiteral("DiscountPercent"), QStringLiteral("درصد تخفيف")},
                {QStringLiteral("VatPercent"), QStringLiteral("درصد عوارض")},
                {QStringLiteral("SalePrice"), QStringLiteral("قيمت مصرف كننده")}};
    case Layout::Percentages:
        return {barcode,
                {QStringLiteral("PricePercent"), QStringLiteral("درصد مشاركت")},
                {QStringLiteral("DiscountPercent"), QStringLiteral("درصد تخفيف")},
                {QStringLiteral("AdsPercent"), QStringLiteral("درصد تبليغات")},
                {QStringLiteral("KasrPercent"), QStringLiteral("درصد كسري")},
                {QStringLiteral("SalePrice"), QStringLiteral("قيمت مصرف كننده")}};
    case Layout::None: break;
    }
    return {};
}

// When this text is chosen for a target, load treats it as no choice.
QString blank()
{
    return QStringLiteral("Blank...");
}

// A temporary table belongs to its connection, so users who load at the same time do not see each
// other's rows. It also means that load, review and insert must use the same connection.
QString Import::rowsTable()
{
    return QStringLiteral("T_excel");
}

QString Import::unmatchedTable()
{
    return QStringLiteral("T_Error");
}

bool Import::load(db::Database &db, const office::Sheet &sheet, Layout layout, const ColumnMap &map, QString &error,
                  const Progress &progress)
{
    // The state is cleared before anything can fail, so a failed load leaves nothing that insert
    // would accept, not even an earlier load.
    m_loaded = false;
    m_inserted = false;
    m_rows = 0;
    m_layout = layout;
    const QList<Target> columns = targets(layout);
    if (columns.isEmpty()) {
        error = kNoLayout;
        return false;
    }
    // The sheet column of each target; -1: none (its value stays 0).
    QList<int> source;
    QStringList names{QStringLiteral("RowNo")}, marks{QStringLiteral("?")}, definitions;
    // `source`, `names`, `marks` and `definitions` grow in step with the targets, so position c
    // means the same target in all later loops.
    for (const Target &t : columns) {
        const QString chosen = map.value(t.key);
        source << (chosen.isEmpty() || chosen == blank() ? -1 : sheet.column(chosen));
        names << t.key;
        marks << QStringLiteral("?");
        definitions << (t.key == u"BarCode" ? QStringLiteral("BarCode VARCHAR(%1)").arg(kBarcodeWidth)
                                            : QStringLiteral("%1 NUMERIC(19,4) NOT NULL DEFAULT 0").arg(t.key));
    }
    // The sheet's number of the row, for a message of the insert.
    names << QStringLiteral("SheetRow");
    marks << QStringLiteral("?");
    // Rows go in batches of kBatch, one statement each: the statement of a
    // full batch is prepared once (parsing it costs more than running it),
    // the last, shorter batch gets its own.
    const QString rowMarks = u'(' + marks.join(u", ") + u')';
    // Each row binds RowNo, its targets and SheetRow: 7 values for a firm purchase and 8 for
    // percentages, so a full batch binds 700 or 800. Databases limit the parameters of one
    // statement, which matters if kBatch is raised.
    const auto insertSql = [&](int rowCount) {
        QStringList all;
        for (int i = 0; i < rowCount; ++i)
            all << rowMarks;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(rowsTable(), names.join(u", "), all.join(u", "));
    };
    const QString fullBatch = insertSql(kBatch);
    QSqlQuery full(db.handle());
    bool fullPrepared = false;
    try {
        db::Transaction t(db);
        // An earlier load on this connection may have left its tables, possibly with the columns
        // of the other layout, so they are dropped and built anew.
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(rowsTable()));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(unmatchedTable()));
        db.exec(QStringLiteral("CREATE TEMP TABLE %1 (RowNo INTEGER NOT NULL, %2, SheetRow INTEGER NOT NULL)")
                    .arg(rowsTable(), definitions.join(u", ")));
        db.exec(QStringLiteral("CREATE TEMP TABLE %1 (BarCode VARCHAR(%2))").arg(unmatchedTable()).arg(kBarcodeWidth));
        const int total = int(sheet.rows.size());
        int loaded = 0, batched = 0;
        QVariantList batch;
        const auto flush = [&] {
            // A full batch goes through the statement kept for it; a shorter one gets its text
            // built for its size. An empty batch does nothing, so the call after the loop is
            // harmless when the rows divide evenly.
            if (batched == kBatch) {
                db.run(fullBatch, [&] {
                    if (!fullPrepared && !full.prepare(fullBatch))
                        throw db::DbError::fromSql(db.engine(), full.lastError(), fullBatch);
                    // Set only after prepare has succeeded, so later batches go straight to
                    // binding.
                    fullPrepared = true;
                    for (const QVariant &value : std::as_const(batch))
                        full.addBindValue(db.toSqlValue(value));
                    if (!full.exec())
                        throw db::DbError::fromSql(db.engine(), full.lastError(), fullBatch);
                });
            } else if (batched > 0) {
                db.exec(insertSql(batched), batch);
            }
            batch.clear();
            batched = 0;
        };
        // Where a cell stands, for a message.
        const auto place = [&](int r, int c) {
            return QStringLiteral("رديف %1 اكسل، ستون «%2» (%3)")
                .arg(sheet.rowNumber(r))
                .arg(sheet.columns.at(source.at(c)), columns.at(c).caption);
        };
        // A formula the reader could not tell the value of stops the load.
        const auto unknown = [&](int r, int c, const office::Cell &cell) {
            if (cell.kind != office::Cell::Unknown)
                return false;
            error = QStringLiteral("%1: مقدار فرمول «%2» در فايل ذخيره نشده است و خوانده نمي شود؛ فايل را در اكسل"
                                   " باز كنيد و دوباره ذخيره كنيد")
                        .arg(place(r, c), cell.text);
            return true;
        };
        for (int r = 0; r < total; ++r) {
            if (progress)
                progress(r + 1, total);
            const QList<office::Cell> &row = sheet.rows.at(r);
            // A row without a barcode is passed over silently and not counted. The test for a
            // missing barcode column comes first because -1 is no valid index; with no such column
            // chosen, the load ends with 0 rows.
            if (source.at(0) < 0 || row.at(source.at(0)).isEmpty())
                continue;
            if (unknown(r, 0, row.at(source.at(0))))
                return false;
            // RowNo numbers the loaded rows without gaps, while SheetRow keeps the sheet's own
            // number. If the first three loaded rows stand at 2, 3 and 5 in the sheet, they get
            // RowNo 1, 2 and 3.
            QVariantList values{loaded + 1, row.at(source.at(0)).text.trimmed().left(kBarcodeWidth)};
            for (int c = 1; c < columns.size(); ++c) {
                // A target without a sheet column still needs its value, since the statement has a
                // mark for it.
                if (source.at(c) < 0) {
                    values << dv(Decimal());
                    continue;
                }
                const office::Cell &cell = row.at(source.at(c));
                if (unknown(r, c, cell))
                    return false;
                const std::optional<Decimal> value = valueOf(cell);
                if (!value) {
                    // valueOf gives no value for two reasons, and the message tells them apart:
                    // text that does read as a plain number was too large, anything else is not a
                    // number.
                    error = NumberFormat::plainNumberText(cell.text)
                        ? QStringLiteral("%1: مقدار «%2» بيش از حد بزرگ است").arg(place(r, c), cell.text.trimmed())
                        : QStringLiteral("%1: «%2» عدد نيست").arg(place(r, c), cell.text.trimmed());
                    return false;
                }
                values << dv(*value);
            }
            // Comes last, as in `names`; the marks are filled by position.
            values << sheet.rowNumber(r);
            batch += values;
            ++loaded;
            if (++batched == kBatch)
                flush();
        }
        // Writes what is left over: 250 rows go out as two batches of 100 in the loop and one of
        // 50 here.
        flush();
        t.commit();
        m_rows = loaded;
    } catch (const db::DbError &e) {
        error = e.message();
        return false;
    } catch (const DecimalOverflow &e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    // Set after the commit, so review and insert find a complete table.
    m_loaded = true;
    return true;
}

// Reads the loaded rows and changes nothing. It judges them all, including barcodes that match no
// goods, and names those whose verdict is Ask. Without a waiting load the result is empty.
Import::Review Import::review(db::Database &db) const
{
    Review review;
    if (!m_loaded)
        return review;
    const pricelists::MarginThresholds margins = pricelists::marginThresholds(db);
    review.question = pricelists::marginQuestion(margins);
    QStringList columns;
    for (const Target &target : targets(m_layout))
        columns << target.key;
    const db::RecordSet rows =
        db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY RowNo").arg(columns.join(u", "), rowsTable()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (pricelists::checkMargin(pricesOfRow(rows, r), margins.minValue, margins.minWarning)
            == pricelists::MarginVerdict::Ask)
            review.belowWarning << rows.text(r, u"BarCode");
    }
    return review;
}

// Writes either all matched rows or none. Faults are gathered over the whole sheet before anything
// goes into the list, so the user can correct many at once; a thrown error ends the attempt and
// comes back as the result's text.
Import::Result Import::insert(db::Database &db, const Key &list, const Key &site, const Progress &progress)
{
    Result result;
    if (!m_loaded) {
        // Both cases lack a waiting load, but a user who has already inserted it needs a different
        // hint from one who never loaded.
        result.error = m_inserted ? kInsertedOnce : kLoadFirst;
        return result;
    }
    try {
        // Written for the logged-in user: every statement put to its table's
        // declaration, the account read as it stands.
        const db::Database::ProgramWrite program(db);
        db::Transaction t(db);
        const std::optional<pricelists::StoredList> stored = pricelists::storedList(db, kv(list));
        if (!stored)
            throw db::DbError(pricelists::listGone());
        if (stored->final())
            throw db::DbError(pricelists::finalLocked());
        if (!db::Rights::holds(db, db.session(), QStringLiteral("tGharardadHa"), db::Rights::Insert))
            throw db::DbError(kNoRight);
        const Layout layout = layoutOf(stored->type);
        // The temporary table has the columns of the layout chosen at load time. A list of another
        // layout would ask for columns that are not there, so the data must be loaded again.
        if (layout != m_layout)
            throw db::DbError(kOtherType);

        QHash<qint64, Key> goods;
        const db::RecordSet codes = db.query(QStringLiteral("SELECT KalaSN, KalaCode FROM vw_aKala ORDER BY KalaSN"));
        for (int r = 0; r < codes.rowCount(); ++r) {
            // Read as a whole number: codes may exceed the decimals' range.
            bool ok = false;
            const qint64 code = codes.value(r, u"KalaCode").toLongLong(&ok);
            if (!ok)
                continue;
            // Goods are read in the order of their keys and the first one is kept, so when two
            // share a code, the one with the lower key is used.
            if (!goods.contains(code))
                goods.insert(code, codes.key(r, u"KalaSN"));
        }
        const QStringList columns = [&] {
            QStringList c;
            for (const Target &target : targets(layout))
                c << target.key;
            return c;
        }();
        // The list stays temporary until this insert ends: making it final
        // elsewhere waits for it.
        if (db.exec(QStringLiteral("UPDATE tGharardad SET Version = Version"
                                   " WHERE GharardadSN = ? AND Vaziyat = 1 AND IsProduction = 0"),
                    {kv(list)})
            != 1)
            throw db::DbError(pricelists::finalLocked());
        // Called once with the list's key for the whole load, since insertRows does not call it
        // for its rows.
        pricelists::guardInsert(db, QStringLiteral("tGharardadHa"), {{QStringLiteral("GharardadId"), kv(list)}});

        const db::RecordSet rows =
            db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY RowNo").arg(columns.join(u", "), rowsTable()));
        // Both queries sort by RowNo, so index r means the same row in `rows` and `sheetRows`.
        QList<qint64> sheetRows;
        const db::RecordSet numbers =
            db.query(QStringLiteral("SELECT SheetRow FROM %1 ORDER BY RowNo").arg(rowsTable()));
        for (int r = 0; r < numbers.rowCount(); ++r)
            sheetRows << numbers.integer(r, u"SheetRow");
        QList<int> matched;
        // Sized for all loaded rows and indexed like `rows`; the entries of unmatched rows stay
        // empty and are not read, because insertRows follows `matched`.
        QList<Key> goodsOfRow(rows.rowCount());
        // Each goods once in the list: the barcodes of a goods the list holds,
        // and of a goods two loaded rows name.
        QSet<Key> listed;
        const db::RecordSet held = db.query(
            QStringLiteral("SELECT KalaID FROM tGharardadHa WHERE GharardadId = ? AND KalaID IS NOT NULL"), {kv(list)});
        for (int r = 0; r < held.rowCount(); ++r)
            listed.insert(held.key(r, u"KalaID"));
        QHash<Key, QStringList> barcodesOf;
        QList<Key> sameGoods; // named by two rows or more, in the sheet's order
        QStringList inList, refused;
        const pricelists::MarginThresholds margins = pricelists::marginThresholds(db);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant cell = rows.value(r, 0); // BarCode, the first column
            const QString barcode = cell.isNull() ? QString() : cell.toString();
            const std::optional<qint64> code = goodsCodeOf(barcode);
            // Two kinds of barcode end here: text that gives no code, and a code that no goods
            // has. They are reported and skipped, and the other rows still go in.
            if (!code || !goods.contains(*code)) {
                db.exec(QStringLiteral("INSERT INTO %1 (BarCode) VALUES (?)").arg(unmatchedTable()), {barcode});
                result.unmatched << barcode;
                continue;
            }
            const Key kala = goods.value(*code);
            goodsOfRow[r] = kala;
            matched << r;
            if (listed.contains(kala))
                inList << barcode;
            QStringList &same = barcodesOf[kala];
            same << barcode;
            // Testing for exactly 2 enters a goods once, even if three or more rows name it.
            if (same.size() == 2)
                sameGoods << kala;
            // A figure the list's row does not hold (a price below zero, a
            // percentage past 100), or a margin the entry screen refuses,
            // is told with the sheet's row and the barcode; nothing is
            // inserted then.
            QString why;
            // Stops at the row's first refused figure, so a row adds at most one line to the
            // message.
            for (int c = 1; c < columns.size() && why.isEmpty(); ++c)
                why = db::Domains::refusal(QStringLiteral("tGharardadHa"), columns.at(c), rows.value(r, c));
            // The margin is judged only once the row's single figures have passed.
            if (why.isEmpty())
                why = pricelists::marginRefusal(pricesOfRow(rows, r), margins);
            if (!why.isEmpty())
                refused << QStringLiteral("رديف %1 اكسل، باركد %2: %3").arg(sheetRows.value(r)).arg(barcode, why);
        }
        // The three kinds of fault are told one at a time: goods already in the list, then goods
        // named twice in the sheet, then refused figures. Any of them ends the insert.
        if (!inList.isEmpty())
            throw db::DbError(QStringLiteral("اين كالاها در اين قرارداد ثبت شده اند (باركد %1)؛ هر كالا يك بار در"
                                             " قرارداد مي آيد")
                                  .arg(listText(inList)));
        QStringList twice;
        // The barcodes of one goods are joined into one item: rows with "123" and "0123" give "123
        // و 0123", so the user sees which rows clash.
        for (const Key &kala : std::as_const(sameGoods))
            twice << barcodesOf.value(kala).join(QStringLiteral(" و "));
        if (!twice.isEmpty())
            throw db::DbError(
                QStringLiteral("اين باركدها يك كالا را نام مي برند و هر كالا يك بار در قرارداد مي آيد: %1")
                    .arg(listText(twice)));
        // With 25 refused rows the message has 20 lines and a last one saying that 5 more follow.
        if (!refused.isEmpty())
            throw db::DbError(refused.mid(0, kListed).join(u'\n')
                              + (refused.size() > kListed
                                     ? QStringLiteral("\n... و %1 رديف ديگر").arg(refused.size() - kListed)
                                     : QString()));
        // When no barcode matched, no keys are reserved, and the call still succeeds with 0 rows
        // inserted.
        if (!matched.isEmpty())
            insertRows(db, list, site, layout, rows, matched, goodsOfRow, progress);
        result.inserted = int(matched.size());
        t.commit();
        // If a caller's transaction is still open, the rows are not committed yet, so the
        // statistics are left alone here.
        if (db.transactionDepth() == 0)
            db::statistics::afterLoad(db, {QStringLiteral("tGharardadHa")});
    } catch (const db::DbError &e) {
        // The counts are reset because nothing was kept. The load itself stays marked as waiting,
        // so after a failure insert can be tried again without reading the sheet anew.
        result.error = e.message();
        result.inserted = 0;
        result.unmatched.clear();
        return result;
    } catch (const DecimalOverflow &e) {
        result.error = QString::fromUtf8(e.what());
        result.inserted = 0;
        result.unmatched.clear();
        return result;
    }
    // Sorted as text, so "10" comes before "9".
    std::sort(result.unmatched.begin(), result.unmatched.end());
    // The load is used up, so a second call cannot put the same rows in again; m_inserted selects
    // the message that says so.
    m_loaded = false;
    m_inserted = true;
    result.ok = true;
    return result;
}

} // namespace suppliers::priceimport
