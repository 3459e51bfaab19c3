/*
 * Holds the declarations of which tables may be written, by whom and how, and checks writes
 * against them. declare fills the lists and find looks a table up; requireViewWrite and
 * requireItemRight judge a screen's write, while observe parses a statement's text and judges
 * that. While recording is on, the tables and boundary values reached are noted for reached and
 * reachedBounds. The notes have a mutex, the declaration lists have none, so declaring has to be
 * over before threads look tables up. A pointer from find holds only until the next declare, which
 * may move the list.
 */
#include "db/TableAccess.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "db/Domains.h"
#include "db/JalaliCalendar.h"
#include "db/ProcedureArgs.h"
#include "db/Rights.h"
#include "db/SqlScript.h"
#include "db/WriteGuards.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

namespace db::TableAccess {

namespace {

QList<Table> &registry()
{
    static QList<Table> r;
    return r;
}

// "database.table" in lower case -> its declaration.
QHash<QString, int> &index()
{
    // Holds positions in the registry and not pointers, since the list may move its entries as it
    // grows.
    static QHash<QString, int> i;
    return i;
}

// Scratch names declared by their start: "database.start" -> declaration.
QList<QPair<QString, int>> &patterns()
{
    static QList<QPair<QString, int>> p;
    return p;
}

// The logical database a statement's prefix names ("Anbar", "common",
// "public" for the main database's schema on a server).
QString databaseOf(QStringView prefix)
{
    if (prefix.compare(u"public", Qt::CaseInsensitive) == 0 || prefix.compare(u"main", Qt::CaseInsensitive) == 0
        || prefix.compare(u"temp", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(catalog::MainDatabase);
    // The catalogue's name goes before a schema name. An unknown prefix is returned as it stands,
    // so it matches only a declaration made under that same name.
    if (const LogicalDatabase *ld = catalog::find(prefix))
        return ld->name;
    for (const LogicalDatabase &ld : catalog::all())
        if (ld.schema().compare(prefix, Qt::CaseInsensitive) == 0)
            return ld.name;
    return prefix.toString();
}

// "IUD" -> the Op bits.
int opsOf(const char *letters)
{
    int ops = 0;
    for (const char *c = letters; *c; ++c) {
        switch (*c) {
        case 'I': ops |= Insert; break;
        case 'U': ops |= Update; break;
        case 'D': ops |= Delete; break;
        // A wrong letter in a declaration ends the program at once, so it cannot pass as a right
        // silently left out.
        default: qFatal("operations are written I, U and D: %s", letters);
        }
    }
    return ops;
}

QString keyOf(const QString &database, const QString &table)
{
    return (database + u'.' + table).toLower();
}

Table make(const char *database, const char *table, const char *items, int viewOps, int programOps, Guard guard,
           const char *note)
{
    Table t;
    t.database = QString::fromLatin1(database);
    t.table = QString::fromLatin1(table);
    t.items = QString::fromLatin1(items).split(u'|', Qt::SkipEmptyParts);
    t.viewOps = viewOps;
    // observe looks at programOps alone, so what a screen may do has to be included: view "IU"
    // with program "D" gives I, U and D here.
    t.programOps = programOps | viewOps;
    t.guard = guard;
    t.note = QString::fromUtf8(note);
    return t;
}

// What was written while the program wrote for a user (tests' reach).
struct Reach {
    QMutex lock;
    bool on = false;
    QHash<QString, int> ops; // qualified table -> ops
    QSet<QString> bounds;    // "table.column at|past"
};

Reach &reach()
{
    static Reach r;
    return r;
}

QString refusalOf(const QString &table)
{
    return QStringLiteral("نوشتن در «%1» از اين راه مجاز نيست").arg(table);
}

const QString kDisabled = QStringLiteral("حساب كاربري شما غيرفعال شده است؛ اين كار انجام نشد");

// The statement's words, as far as the target needs them.
const QRegularExpression &dmlStart()
{
    // The first group is the verb and the second the table, with its database prefix if there is
    // one. parse continues right after the match.
    static const QRegularExpression re(
        QStringLiteral(
            R"(^\s*(INSERT\s+(?:OR\s+\w+\s+)?INTO|REPLACE\s+INTO|UPDATE|DELETE\s+FROM)\s+([A-Za-z_][A-Za-z_0-9]*(?:\.[A-Za-z_][A-Za-z_0-9]*)?))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

int marks(QStringView text)
{
    // A mark inside a literal is text and not a parameter: "COALESCE(?, '?')" counts 1.
    int n = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'\'')
            quoted = !quoted;
        else if (c == u'?' && !quoted)
            ++n;
    }
    return n;
}

// The position of the top-level keyword `word` in `text` at or after `from`; -1 when none.
qsizetype topWord(QStringView text, QLatin1String word, qsizetype from = 0)
{
    // Depth and quoting start afresh at `from`, so `from` must itself lie outside brackets and
    // literals. A WHERE inside a subquery is passed over because its depth is not 0, and SET is
    // not found in OFFSET because a letter stands before it.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && (i == 0 || !text.at(i - 1).isLetterOrNumber())
                 && text.mid(i).startsWith(word, Qt::CaseInsensitive)
                 && (i + word.size() >= text.size() || !text.at(i + word.size()).isLetterOrNumber()))
            return i;
    }
    return -1;
}

QString columnOf(const QString &assignment)
{
    // Only a plain "Col = ?" gives a name. For "Qty = Qty + ?" the result is empty, because the
    // bound value is not what the column will hold.
    static const QRegularExpression re(QStringLiteral(R"(^([A-Za-z_][A-Za-z_0-9]*)\s*=\s*\?$)"));
    const auto m = re.match(assignment.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether `value` of `d` lies at one of its bounds (admitted).
bool atBound(const Domains::Domain &d, const QVariant &value)
{
    using Domains::Kind;
    switch (d.kind) {
    case Kind::Day: {
        const QString text = value.toString();
        // An empty day counts as a bound of its own.
        if (text.isEmpty())
            return true;
        const auto day = jalali::parse8(text);
        if (!day)
            return false;
        // Besides the first and last year, the end of the twelfth month counts: it has 29 days,
        // and 30 in a leap year.
        return day->year == Domains::FirstYear || day->year == Domains::LastYear
            || (day->month == 12 && day->day >= 29);
    }
    case Kind::Amount:
    case Kind::Whole: {
        std::optional<Decimal> v;
        try {
            v = Decimal::fromVariant(value);
        } catch (const DecimalOverflow &) {
            // A value too large for Decimal cannot equal a bound.
            return false;
        }
        if (!v)
            return false;
        // Zero counts as a bound whether or not the domain names it as its least or most.
        if (v->isZero())
            return true;
        if (!d.least.isEmpty() && *v == Decimal::parse(d.least).value())
            return true;
        if (!d.most.isEmpty() && *v == Decimal::parse(d.most).value())
            return true;
        if (d.kind == Kind::Amount) {
            const Decimal limit = Decimal::parse(Domains::exactLimit(d.scale)).value();
            const Decimal size = v->isNegative() ? Decimal() - *v : *v;
            // The largest amount kept exactly, and the smallest step.
            qint64 step = 1;
            // Turns one step of the domain's last decimal place into Decimal's units. With d.scale
            // 2 and a Decimal::Scale of 4, the loop runs twice and step is 100 units, which is
            // 0.01.
            for (int places = d.scale; places < Decimal::Scale; ++places)
                step *= 10;
            // The sign is already removed, so both ends of the range are covered. With a limit of
            // 1000 and a step of 0.01, the sizes 999.99 and 0.01 are at a bound.
            if (size + Decimal::fromUnits(step) >= limit || size == Decimal::fromUnits(step))
                return true;
        }
        return false;
    }
    // A list of codes has no middle, so each admitted code counts as a bound.
    case Kind::Codes: return true;
    case Kind::DayRange: return false;
    }
    return false;
}

} // namespace

QString Table::qualified() const
{
    return database.isEmpty() ? table : database + u'.' + table;
}

Table viewTable(const char *database, const char *table, const char *items, const char *viewOps, const char *programOps,
                Guard guard, const char *note)
{
    return make(database, table, items, opsOf(viewOps), opsOf(programOps), guard, note);
}

Table programTable(const char *database, const char *table, const char *programOps, const char *note)
{
    // With no view operations, requireViewWrite refuses such a table; only statements that observe
    // judges by programOps can write it.
    return make(database, table, "", 0, opsOf(programOps), Guard::Procedures, note);
}

Table scratchTable(const char *database, const char *table, const char *note)
{
    return make(database, table, "", 0, AllOps, Guard::Scratch, note);
}

Table setupTable(const char *database, const char *table, const char *note)
{
    // No operation is granted, so observe refuses a write here just as for a read-only table; the
    // two differ in their guard alone.
    return make(database, table, "", 0, 0, Guard::Setup, note);
}

Table readOnlyTable(const char *database, const char *table, const char *note)
{
    return make(database, table, "", 0, 0, Guard::None, note);
}

bool declare(const QString &subsystem, std::initializer_list<Table> tables)
{
    for (Table t : tables) {
        t.subsystem = subsystem;
        // Taken before the entry is appended below, so it is the position the entry will get.
        const int at = int(registry().size());
        if (t.table.endsWith(u'*')) {
            // A name ending in * is stored without it, as the start that find compares with. Such
            // starts are not checked for duplicates.
            patterns() << qMakePair(keyOf(t.database, t.table.chopped(1)), at);
        } else {
            const QString k = keyOf(t.database, t.table);
            // A second insert would replace the first position in the index and hide that
            // declaration, so a duplicate ends the program.
            if (index().contains(k))
                qFatal("table %s declared twice", qPrintable(t.qualified()));
            index().insert(k, at);
        }
        registry() << t;
    }
    return true;
}

const QList<Table> &all()
{
    return registry();
}

const Table *find(QStringView table, QStringView home)
{
    const QString name = table.toString().trimmed();
    const qsizetype dot = name.indexOf(u'.');
    // A name without a prefix belongs to the caller's home database: "aKala" with home "Anbar" is
    // looked up as "anbar.akala".
    const QString database = dot < 0 ? databaseOf(home) : databaseOf(QStringView(name).left(dot));
    const QString key = keyOf(database, dot < 0 ? name : name.mid(dot + 1));
    if (const auto it = index().constFind(key); it != index().cend())
        return &registry().at(*it);
    // Exact names have gone first. Among the starts the earliest declared wins, so a longer start
    // must be declared before a shorter one that it begins with.
    for (const auto &[start, at] : std::as_const(patterns()))
        if (key.startsWith(start))
            return &registry().at(at);
    return nullptr;
}

void requireEnabledAccount(Database &db)
{
    const Session &s = db.session();
    if (!s.loggedIn())
        WriteGuards::refuseRight(QStringLiteral("كاربري وارد سيستم نشده است"));
    // Read from the table at each call and not from the session, so an account disabled after
    // login is refused too.
    const QVariant active =
        db.scalar(QStringLiteral("SELECT IsActive FROM %1 WHERE UserId = ?")
                      .arg(ProcedureArgs::table(db, QStringLiteral("SornikaSecurity"), QStringLiteral("Users"))),
                  {s.userId});
    // A user without a row gives no valid value and is refused like one whose IsActive is null or
    // not 1.
    if (!active.isValid() || active.isNull() || active.toInt() != 1)
        WriteGuards::refuseRight(kDisabled);
}

void requireViewWrite(Database &db, const GuardedWrite &write)
{
    const int op = write.op == GuardedWrite::Insert ? Insert : write.op == GuardedWrite::Update ? Update : Delete;
    const Table *t = find(write.table, db.home());
    // An undeclared table and an operation not granted get the same refusal, which names the table
    // without its database. The code after it relies on refuseRight not returning, as t may be
    // null here.
    if (!t || !(t->viewOps & op))
        WriteGuards::refuseRight(refusalOf(write.table.section(u'.', -1)));
    requireEnabledAccount(db);
    // The values as the screen gives them: a value past its domain that a
    // guard refuses never reaches a statement.
    for (auto it = write.values.cbegin(); it != write.values.cend(); ++it)
        recordValue(t->table, it.key(), it.value());
}

void requireItemRight(Database &db, const GuardedWrite &write)
{
    const Table *t = find(write.table, db.home());
    if (!t)
        WriteGuards::refuseRight(refusalOf(write.table.section(u'.', -1)));
    if (t->items.isEmpty() || write.rightHeldByGuard)
        return; // any logged-in user: the table's guard decides (his own rows)
    const int bits = Rights::Enabled | WriteGuards::rightBit(write);
    // One item that grants the right is enough; the refusal comes only after the last has been
    // tried.
    for (const QString &item : t->items)
        if (Rights::holds(db, db.session(), item, bits))
            return;
    WriteGuards::refuseRight(QStringLiteral("شما مجاز به اين كار نيستيد"));
}

// Fills columns with one entry per parameter mark, in order, so that observe can pair entry i with
// parameter i. A mark whose value does not go into a column unchanged gets an empty entry, which
// keeps the later ones in step.
Statement parse(const QString &sql)
{
    Statement s;
    const auto m = dmlStart().match(sql);
    if (!m.hasMatch())
        return s;
    const QString verb = m.captured(1).toUpper();
    s.table = m.captured(2);
    // REPLACE INTO counts as an insert, as it starts with neither U nor D.
    s.op = verb.startsWith(u'U') ? Update : verb.startsWith(u'D') ? Delete : Insert;
    const QStringView rest = QStringView(sql).mid(m.capturedEnd(0));
    if (s.op == Insert) {
        const qsizetype open = rest.indexOf(u'(');
        const qsizetype values = topWord(rest, QLatin1String("VALUES"));
        // An INSERT ... SELECT has no top-level VALUES, so it yields its table and operation but
        // no columns.
        if (open >= 0 && values > open) {
            // Searching backwards from VALUES finds the bracket that closes the column list.
            const qsizetype close = rest.lastIndexOf(u')', values);
            const QStringList cols = SqlScript::topLevelParts(rest.mid(open + 1, close - open - 1));
            const qsizetype vOpen = rest.indexOf(u'(', values);
            const qsizetype vClose = rest.lastIndexOf(u')');
            if (vOpen >= 0 && vClose > vOpen) {
                const QStringList vals = SqlScript::topLevelParts(rest.mid(vOpen + 1, vClose - vOpen - 1));
                for (int i = 0; i < vals.size(); ++i) {
                    const int n = marks(vals.at(i));
                    // "(a, b, c) VALUES (?, 1, ?)" gives a and c: the literal has no mark and adds
                    // nothing. COALESCE(?, 0) would add an empty entry.
                    if (n == 1 && vals.at(i).trimmed() == QLatin1String("?") && i < cols.size())
                        s.columns << cols.at(i);
                    else
                        for (int k = 0; k < n; ++k)
                            s.columns << QString();
                }
            }
        }
    } else if (s.op == Update) {
        const qsizetype set = topWord(rest, QLatin1String("SET"));
        if (set >= 0) {
            qsizetype end = topWord(rest, QLatin1String("WHERE"), set);
            const qsizetype from = topWord(rest, QLatin1String("FROM"), set);
            // The assignments stop at whichever comes first. In "SET a = ? FROM b WHERE ..." that
            // is FROM, which would otherwise be read as part of the last assignment.
            if (from >= 0 && (end < 0 || from < end))
                end = from;
            // The 3 is the length of SET; a length of -1 takes everything to the end.
            const QStringView assignments = rest.mid(set + 3, end < 0 ? -1 : end - set - 3);
            for (const QString &a : SqlScript::topLevelParts(assignments)) {
                const QString c = columnOf(a);
                // "SET a = ?, b = b + ? WHERE id = ?" gives a and an empty entry. The mark after
                // WHERE gets none, since it stores nothing.
                if (!c.isEmpty())
                    s.columns << c;
                else
                    for (int k = marks(a); k > 0; --k)
                        s.columns << QString();
            }
        }
    }
    return s;
}

QString opName(int op)
{
    switch (op) {
    case Insert: return QStringLiteral("insert");
    case Update: return QStringLiteral("update");
    case Delete: return QStringLiteral("delete");
    }
    return QString::number(op);
}

void observe(Database &db, const QString &sql, const QVariantList &params)
{
    const Statement s = parse(sql);
    // Text that parse does not take for a write passes without a check.
    if (s.op == 0)
        return;
    const Table *t = find(s.table, db.home());
    if (!t || !(t->programOps & s.op)) {
        DbError refusal(refusalOf(s.table.section(u'.', -1)));
        refusal.setRefusal(RefusalKind::Right);
        throw refusal;
    }
    // The account is read once and then remembered on the connection, which spares a query per
    // statement. Scratch tables and work without a logged-in user skip this check.
    if (t->guard != Guard::Scratch && db.session().loggedIn() && !db.accountChecked()) {
        requireEnabledAccount(db);
        db.setAccountChecked();
    }
    Reach &r = reach();
    QMutexLocker lock(&r.lock);
    if (!r.on)
        return;
    r.ops[t->qualified()] |= s.op;
    // recordValue takes the same mutex, which is not recursive; keeping it locked here would
    // deadlock.
    lock.unlock();
    // There may be more parameters than columns, as with those of a WHERE, so the shorter list
    // ends the loop.
    for (int i = 0; i < s.columns.size() && i < params.size(); ++i)
        if (!s.columns.at(i).isEmpty())
            recordValue(t->table, s.columns.at(i), params.at(i));
}

void setRecording(bool on)
{
    Reach &r = reach();
    QMutexLocker lock(&r.lock);
    // Notes made earlier are kept; switching does not clear them.
    r.on = on;
}

QList<Reached> reached()
{
    Reach &r = reach();
    QMutexLocker lock(&r.lock);
    QList<Reached> out;
    for (auto it = r.ops.cbegin(); it != r.ops.cend(); ++it)
        out << Reached{it.key(), it.value()};
    return out;
}

QStringList reachedBounds()
{
    Reach &r = reach();
    QMutexLocker lock(&r.lock);
    QStringList out(r.bounds.cbegin(), r.bounds.cend());
    // A QSet has no fixed order, so sorting makes the list the same from run to run.
    out.sort();
    return out;
}

void recordValue(const QString &table, const QString &column, const QVariant &value)
{
    Reach &r = reach();
    {
        QMutexLocker lock(&r.lock);
        if (!r.on)
            return;
    }
    // A null has no place in a range and is not noted.
    if (!value.isValid() || value.isNull())
        return;
    for (const Domains::Domain &d : Domains::ofTable(table)) {
        if (d.kind == Domains::Kind::DayRange || !sameText(d.column, column))
            continue;
        // A value the domain refuses is noted as past it, and an admitted one only when it sits at
        // a bound. Values in between leave no note.
        const bool admitted = d.admits(value);
        QString mark;
        if (!admitted)
            mark = QStringLiteral(" past");
        else if (atBound(d, value))
            mark = QStringLiteral(" at");
        if (mark.isEmpty())
            continue;
        // The mutex was released while the domains were examined and is taken again just for the
        // insert. The names come from the domain and not from the caller, so different letter case
        // does not make two notes.
        QMutexLocker lock(&r.lock);
        r.bounds.insert(d.table.section(u'.', -1) + u'.' + d.column + mark);
    }
}

} // namespace db::TableAccess
