/*
 * Hands out record keys from KeySerials, a counter table with one row per table name and fraction,
 * and inserts rows under them. The function next raises the counter and passes over keys already
 * used; reserve calls it and then pushes the same counter further to take a block; insert wraps it
 * and the row's INSERT in one transaction. Both next and reserve need the caller's transaction,
 * since the lock on the counter row keeps two workstations from drawing the same serial.
 */
#include "db/Keys.h"
#include "db/Database.h"

#include <QRegularExpression>

namespace db::Keys {

bool isIdentifier(QStringView name, bool allowQualified)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression qualified(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    return (allowQualified ? qualified : plain).match(name).hasMatch();
}

static void requireIdentifier(const QString &name, bool qualified)
{
    if (!isIdentifier(name, qualified))
        throw DbError(QStringLiteral("نام نادرست: %1").arg(name));
}

Key next(Database &db, const QString &table, const QString &keyColumn, Key fraction)
{
    requireIdentifier(table, true);
    requireIdentifier(keyColumn, false);
    // Without a transaction the lock taken by the UPDATE below would end with that statement,
    // before the key's row is written.
    if (db.transactionDepth() == 0)
        throw DbError(QStringLiteral("كليد جديد فقط درون تراكنش گرفته مي شود"));
    // A table "a.tFactor" uses the counter table "a.KeySerials" under the name "tfactor"; lower
    // case lets differing spellings share one counter.
    const QString prefix = table.contains(u'.') ? table.section(u'.', 0, 0) + u'.' : QString();
    const QString counter = prefix + QStringLiteral("KeySerials");
    const QString name = table.section(u'.', -1).toLower();
    const qint64 frac = fraction.units() % Key::One;

    // A key typed by hand may already hold a serial the counter reaches
    // later: such serials are passed over.
    bool counterMade = false;
    for (;;) {
        const RecordSet rs = db.query(QStringLiteral("UPDATE %1 SET LastSerial = LastSerial + 1"
                                                     " WHERE TableName = ? AND FractionUnits = ?"
                                                     " RETURNING LastSerial")
                                          .arg(counter),
                                      {name, frac});
        if (rs.isEmpty()) {
            // Still no row after the counter was made: stop here instead of looping forever.
            if (counterMade)
                throw DbError(QStringLiteral("شماره كليد جديد گرفته نشد"));
            // The first key of the table for this fraction: its counter
            // starts at the largest key the table holds (another workstation
            // may make the counter meanwhile; its row then stands).
            const QVariant maxKey = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table));
            // The maximum spans all fractions: with 67.842 as the largest key the counter starts
            // at 67, and the next pass draws 68.
            const qint64 start = Key::fromVariantOrZero(maxKey).serial();
            db.exec(QStringLiteral("INSERT INTO %1 (TableName, FractionUnits, LastSerial) VALUES (?, ?, ?)"
                                   " ON CONFLICT (TableName, FractionUnits) DO NOTHING")
                        .arg(counter),
                    {name, frac, start});
            counterMade = true;
            continue;
        }
        const Key key = Key::compose(rs.integer(0, u"LastSerial"), Key::fromUnits(frac));
        // The whole key is compared, so the same serial under another fraction does not count as
        // taken.
        const QVariant taken = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                                         {QVariant::fromValue(key)});
        if (taken.toLongLong() == 0)
            return key;
    }
}

Key reserve(Database &db, const QString &table, const QString &keyColumn, Key fraction, int count)
{
    // A count of zero or less still takes one key.
    if (count <= 1)
        return next(db, table, keyColumn, fraction);
    requireIdentifier(table, true);
    requireIdentifier(keyColumn, false);
    // The counter row exists once a key was taken the usual way.
    const Key first = next(db, table, keyColumn, fraction);
    const QString prefix = table.contains(u'.') ? table.section(u'.', 0, 0) + u'.' : QString();
    const QString counter = prefix + QStringLiteral("KeySerials");
    const QString name = table.section(u'.', -1).toLower();
    const qint64 frac = fraction.units() % Key::One;
    const QString bump = QStringLiteral("UPDATE %1 SET LastSerial = LastSerial + ?"
                                        " WHERE TableName = ? AND FractionUnits = ? RETURNING LastSerial")
                             .arg(counter);
    const auto advance = [&](int by) {
        const RecordSet rs = db.query(bump, {by, name, frac});
        if (rs.isEmpty())
            throw DbError(QStringLiteral("شماره كليد جديد گرفته نشد"));
        return rs.integer(0, u"LastSerial");
    };
    // The counter's row stays locked by this transaction: the block is ours.
    for (qint64 start = first.serial();;) {
        // The start is already drawn, so count - 1 more complete the block: from 68 with a count
        // of 3 the counter goes to 70, giving 68, 69 and 70.
        const qint64 last = advance(count - 1);
        // A key of this fraction typed by hand inside the block: a new block after it.
        const RecordSet held =
            db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= ? AND %1 <= ?").arg(keyColumn, table),
                     {QVariant::fromValue(Key::compose(start, Key::fromUnits(frac))),
                      QVariant::fromValue(Key::compose(last, Key::fromUnits(frac)))});
        bool taken = false;
        // The range also returns keys of other fractions, such as 69.842 between 68.101 and
        // 70.101; only an equal fraction spoils the block.
        for (int r = 0; r < held.rowCount() && !taken; ++r)
            taken = held.key(r, keyColumn).units() % Key::One == frac;
        if (!taken)
            return Key::compose(start, Key::fromUnits(frac));
        // After a block ending at 70 this draws 71 as the new start, and the next pass adds count
        // - 1 again.
        start = advance(1);
    }
}

Key insert(Database &db, const QString &table, const QString &keyColumn, Key fraction, const QVariantMap &values)
{
    Transaction t(db);
    const Key key = next(db, table, keyColumn, fraction);
    QStringList cols{keyColumn};
    QStringList marks{QStringLiteral("?")};
    QVariantList params{QVariant::fromValue(key)};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A key given among the values is dropped: the generated one already heads the list.
        if (it.key().compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        requireIdentifier(it.key(), false);
        cols << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u", "), marks.join(u", ")), params);
    t.commit();
    return key;
}

} // namespace db::Keys
