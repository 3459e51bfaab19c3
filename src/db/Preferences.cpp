/*
 * Reads program settings from the Preferences table, where a key has one text and two whole-number
 * values. The small getters go through read, which runs a fresh query per call, so a change in the
 * table is seen at the next call. The named settings below fix the key, the way its text is
 * compared and what holds when it is missing.
 */
#include "db/Preferences.h"

#include "db/Database.h"

namespace db::preferences {

namespace {

// A missing value, a NULL and a text that is no whole number all come out empty, so callers handle
// one case.
std::optional<qint64> number(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool textIs(Database &db, const QString &key, QStringView value)
{
    const auto t = text(db, key);
    // An exact comparison: a missing setting never matches, and for "T" neither "t" nor "T " does.
    return t && *t == value;
}

} // namespace

Row read(Database &db, const QString &key)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT PrefVarCharValue, PrefInt1Value, PrefInt2Value FROM Preferences"
                                " WHERE PreferenceKey = ?"),
                 {key});
    Row row;
    if (rs.isEmpty())
        return row;
    // Tells a row whose columns are all NULL from no row at all; labelText depends on the
    // difference.
    row.present = true;
    const QVariant t = rs.value(0, u"PrefVarCharValue");
    if (t.isValid() && !t.isNull())
        row.text = t.toString();
    row.int1 = number(rs.value(0, u"PrefInt1Value"));
    row.int2 = number(rs.value(0, u"PrefInt2Value"));
    return row;
}

std::optional<QString> text(Database &db, const QString &key)
{
    return read(db, key).text;
}
std::optional<qint64> int1(Database &db, const QString &key)
{
    return read(db, key).int1;
}
std::optional<qint64> int2(Database &db, const QString &key)
{
    return read(db, key).int2;
}

std::optional<QString> labelText(Database &db, const QString &key)
{
    const Row row = read(db, key);
    if (!row.present)
        return std::nullopt;
    // The row exists, so a NULL text becomes an empty label; nullopt is kept for a key that has no
    // row.
    return row.text.value_or(QString());
}

qint64 minConflictPrice(Database &db)
{
    // MAX returns one row even when the key is absent, then holding NULL, which number turns into
    // the default 3. If the key occurs more than once, the largest value counts.
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(PrefInt1Value) FROM Preferences WHERE PreferenceKey = ?"),
                                 {QStringLiteral("minConflictPrice")});
    return number(v).value_or(3);
}

bool firstChannelClass(Database &db)
{
    return textIs(db, QStringLiteral("ErsalSanadType"), u"T");
}

bool remoteTreasury(Database &db)
{
    return textIs(db, QStringLiteral("RemoteKhazaneh"), u"Y");
}

int remoteTimeOut(Database &db)
{
    bool ok = false;
    // " 30 " gives 30; a missing or unreadable text fails the conversion and gives 15. Zero and
    // negative numbers pass through as they are.
    const int seconds = text(db, QStringLiteral("RemoteTimeOut")).value_or(QString()).trimmed().toInt(&ok);
    return ok ? seconds : 15;
}

bool groupChequeLayout(Database &db)
{
    // More lenient than textIs: blanks around the letter and its case do not matter, so " y "
    // counts as yes. A missing setting compares as empty text and means no.
    return text(db, QStringLiteral("PrintChequeBarimet"))
               .value_or(QString())
               .trimmed()
               .compare(u"Y", Qt::CaseInsensitive)
        == 0;
}

bool autoTotalChequePrice(Database &db)
{
    return text(db, QStringLiteral("AutoTotalChequePrice"))
               .value_or(QString())
               .trimmed()
               .compare(u"Y", Qt::CaseInsensitive)
        == 0;
}

QString stockWarehouse(Database &db)
{
    return text(db, QStringLiteral("AnbarID")).value_or(QString()).trimmed();
}

bool deliveryButtons(Database &db)
{
    return textIs(db, QStringLiteral("Tahvilazanbar"), u"T");
}

bool requestsShowWarehouseKind(Database &db)
{
    return textIs(db, QStringLiteral("DarkhastNoeAnbar"), u"1");
}

std::optional<qint64> minMarginValue(Database &db)
{
    // Empty when unset, so a caller can tell that from a stored 0.
    return int1(db, QStringLiteral("MinMarginValue"));
}

std::optional<qint64> minMarginWarning(Database &db)
{
    return int1(db, QStringLiteral("MinMarginWarning"));
}

QList<Key> systemUnits(Database &db, Key currentUnit)
{
    QList<Key> units;
    const QStringList parts = text(db, QStringLiteral("gSystemSN")).value_or(QString()).split(u',');
    // Entries that do not parse are skipped and repeated ones kept once, in the order of their
    // first appearance.
    for (const QString &p : parts)
        if (const auto k = Key::parse(p.trimmed()); k && !units.contains(*k))
            units << *k;
    // With no setting or no usable entry the current unit stands in, so the list is never empty.
    if (units.isEmpty())
        units << currentUnit;
    return units;
}

} // namespace db::preferences
