/*
 * Turns the rows of a selection into one accounting document, or into rows of importerror that say
 * why it was not posted. OpenChannel has to run first: it settles the catalog name that the
 * accounting tables are addressed by and creates the two TEMP tables written to later. MakeSanad
 * reads the lines, lets the subclass order them through arrange, drops those whose source is
 * already registered, and calls post only when no problem is left. post writes header, lines and
 * source register in one transaction, and its insert into the register settles the races that the
 * earlier lookup cannot see.
 */
#include "platform/accounting/CSanadChannel.h"

#include "db/Catalog.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/Numbering.h"

#include <QSet>
#include <algorithm>

namespace accounting {

namespace {

// The kinds of source a selection may carry: its key column (also the
// register's column), the column of its number and what users call it.
struct SourceKind {
    const char *column;
    const char *numberColumn;
    const char16_t *noun;
};
// The column names are pasted into SQL text as identifiers, so they have to stay fixed names and
// not come from input. The order counts too: a selection carrying both columns is treated as one
// of invoices, because sourceOf takes the first match.
const SourceKind kSources[] = {
    {"factorsn", "FactorNo", u"فاكتور"},
    {"DarkhastCheckSn", "DarkhastCheckNo", u"درخواست چك"},
};

const SourceKind *sourceOf(const db::RecordSet &rs)
{
    for (const SourceKind &k : kSources)
        if (rs.hasColumn(QString::fromLatin1(k.column)))
            return &k;
    // Null stands for a selection without a source column; MakeSanad and post then leave the
    // register alone.
    return nullptr;
}

// "فاكتور 301: سند حسابداري اين فاكتور قبلاً صادر شده است"
QString postedBefore(const SourceKind &source, const QString &number)
{
    return QStringLiteral("%1 %2: سند حسابداري اين %1 قبلاً صادر شده است").arg(QString::fromUtf16(source.noun), number);
}

QString trimmedText(const db::RecordSet &rs, int r, const char *column)
{
    // NULL and blank text both end up empty, which the code checks in MakeSanad take as "none" for
    // a detail account or cost centre.
    const QVariant v = rs.value(r, QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString().trimmed();
}

Decimal amountOf(const db::RecordSet &rs, int r, const char *column)
{
    return Decimal::fromVariantOrZero(rs.value(r, QString::fromLatin1(column)));
}

QList<Line> linesOf(const db::RecordSet &rs, const SourceKind *source)
{
    QList<Line> lines;
    for (int r = 0; r < rs.rowCount(); ++r) {
        Line l;
        l.row = int(rs.value(r, u"row").toLongLong());
        l.moin = trimmedText(rs, r, "Moin");
        l.tafzili = trimmedText(rs, r, "Tafzili");
        l.markaz = trimmedText(rs, r, "MarkazCode");
        l.sharh = trimmedText(rs, r, "Sharh");
        l.bed = amountOf(rs, r, "Bed");
        l.bes = amountOf(rs, r, "Bes");
        l.amount = amountOf(rs, r, "Amount");
        if (source) {
            // A NULL source: a line of no source.
            l.source = rs.value(r, QString::fromLatin1(source->column));
            // The number column is optional. Without it sourceNo stays empty, and the messages
            // fall back to the source key.
            if (rs.hasColumn(QString::fromLatin1(source->numberColumn)))
                l.sourceNo = trimmedText(rs, r, source->numberColumn);
        }
        lines.append(l);
    }
    return lines;
}

} // namespace

CSanadChannel::~CSanadChannel() = default;

QString CSanadChannel::table(const char *name) const
{
    // Before OpenChannel the catalog part is empty and the name unusable, which is why MakeSanad
    // tests m_openCatalog before anything else.
    return m_openCatalog + u'.' + QLatin1String(name);
}

void CSanadChannel::OpenChannel(db::Database &db)
{
    const struct {
        const QString &value;
        const char *name;
    } required[] = {{m_server, "ConnectionServer"},
                    {m_catalog, "ConnectionCatalog"},
                    {m_user, "ConnectionUser"},
                    {m_pass, "ConnectionPass"},
                    {m_host, "hostname"},
                    {m_sysName, "SysName"},
                    {m_today, "ToDay"}};
    // The throw ends the loop, so only the first blank value in the order above is named. A value
    // of spaces alone counts as not given.
    for (const auto &r : required)
        if (r.value.trimmed().isEmpty())
            throw ChannelError(
                QStringLiteral("تنظيم كانال سند حسابداري كامل نيست: %1 داده نشده است").arg(QLatin1String(r.name)));
    if (m_userId <= 0)
        throw ChannelError(QStringLiteral("تنظيم كانال سند حسابداري كامل نيست: UserID داده نشده است"));
    // The catalog comes from the site's settings: only a database of the
    // site's catalogue names the tables.
    const db::LogicalDatabase *ld = db::catalog::find(m_catalog.trimmed());
    if (!ld || ld->isMain)
        throw ChannelError(QStringLiteral("پايگاه داده حسابداري \"%1\" در اين سايت وجود ندارد").arg(m_catalog));
    // The name is taken from the catalogue entry and not from the setting's text, since it becomes
    // part of SQL statements. A non-empty value is also what marks the channel as open.
    m_openCatalog = ld->name;
    // Dropping first lets a channel be opened again on the same connection and clears the problems
    // of the sending before.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS importerror"));
    // The problem report reads it ordered by its second column: the order
    // the problems were found in.
    db.exec(QStringLiteral("CREATE TEMP TABLE importerror (message VARCHAR(500) NOT NULL, ProblemNo INTEGER NOT NULL,"
                           " SanadDate VARCHAR(8), SanadDesc VARCHAR(500))"));
    // The documents the sending posts (SanadYear, SanadNo, SanadDate,
    // SanadDesc), for the caller to name them to the user.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS importposted"));
    db.exec(QStringLiteral("CREATE TEMP TABLE importposted (SanadYear INTEGER NOT NULL, SanadNo BIGINT NOT NULL,"
                           " SanadDate VARCHAR(8), SanadDesc VARCHAR(500))"));
}

void CSanadChannel::addProblem(db::Database &db, const QString &message, const QString &date,
                               const QString &description)
{
    const db::Database::ProgramWrite program(db);
    // The aggregate yields one row even when importerror is empty, so the first problem gets
    // number 1, and after 1 and 2 the next one gets 3.
    db.exec(QStringLiteral("INSERT INTO importerror (ProblemNo, message, SanadDate, SanadDesc)"
                           " SELECT COALESCE(MAX(ProblemNo), 0) + 1, ?, ?, ? FROM importerror"),
            {message, date, description});
}

// Returns normally whether or not the document was posted: the caller learns the outcome from
// importposted and importerror. Only set-up and database failures leave as exceptions.
void CSanadChannel::MakeSanad(const QString &date, const Selection &select, const QString &description, qint16 kind,
                              db::Database &db)
{
    if (m_openCatalog.isEmpty())
        throw ChannelError(QStringLiteral("كانال سند حسابداري باز نشده است"));
    const db::RecordSet rs = db.query(select.sql, select.values);
    const SourceKind *source = sourceOf(rs);
    QList<Line> lines = linesOf(rs, source);
    // Ordering comes before the filtering and checks below because it decides the stored RowNo,
    // and also which line of a repeated source or code is met first and so appears in the
    // messages.
    arrange(lines);

    // Sources posted before are left out, each named once.
    if (source) {
        // `named` holds the sources already looked up, `posted` those found in the register. With
        // lines of sources 301, 301 and 302, of which 301 is registered, there are two lookups and
        // one problem, and only the line of 302 stays.
        QSet<QString> posted, named;
        for (const Line &l : std::as_const(lines)) {
            const QString key = l.source.toString();
            if (l.source.isNull() || named.contains(key))
                continue;
            named.insert(key);
            if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                              .arg(table("SanadSource"), QLatin1String(source->column)),
                          {l.source})
                    .isValid()) {
                posted.insert(key);
                addProblem(db, postedBefore(*source, l.sourceNo.isEmpty() ? key : l.sourceNo), date, description);
            }
        }
        // Lines with a NULL source are kept even when every source of the selection was posted
        // before. The balance is summed after this step, so what remains has to balance on its
        // own.
        lines.removeIf([&](const Line &l) { return !l.source.isNull() && posted.contains(l.source.toString()); });
    }
    // Reached for an empty selection as well as for one whose lines were all dropped; neither adds
    // a further problem.
    if (lines.isEmpty())
        return;

    // From here problems are collected and not acted on one by one, so a single run reports
    // everything wrong with the document.
    QStringList problems;
    const auto date8 = jalali::parse8(date);
    if (!date8)
        problems << QStringLiteral("تاريخ سند \"%1\" درست نيست").arg(date);
    if (description.trimmed().isEmpty())
        problems << QStringLiteral("شرح سند خالي است");
    Decimal bed, bes;
    for (const Line &l : std::as_const(lines)) {
        bed += l.bed;
        bes += l.bes;
    }
    // The comparison has no tolerance: debits of 150 and 50 against a credit of 200 pass, while a
    // credit of 199 is reported with both sums.
    if (bed != bes)
        problems
            << QStringLiteral("سند تراز نيست: جمع بدهكار %1 و جمع بستانكار %2").arg(bed.toString(), bes.toString());
    // Codes the accounting side does not know; an empty detail account or
    // cost centre is none.
    const struct {
        // A pointer to member lets one loop check three different fields of Line. The table and
        // column names go into the SQL text, so they too must stay literals; the code itself is
        // bound as a value.
        QString Line::*field;
        const char *table, *column;
        const char16_t *title;
        bool optional;
    } codes[] = {{&Line::moin, "AccMoin", "MoinCode", u"معين", false},
                 {&Line::tafzili, "AccTafzili", "TafziliCode", u"تفصيلي", true},
                 {&Line::markaz, "CostCenter", "MarkazCode", u"مركز هزينه", true}};
    for (const auto &c : codes) {
        // Each distinct code is looked up once per kind, so an unknown code used on ten lines
        // gives one problem, carrying the row of the first of them.
        QSet<QString> checked;
        for (const Line &l : std::as_const(lines)) {
            const QString code = l.*(c.field);
            if ((c.optional && code.isEmpty()) || checked.contains(code))
                continue;
            checked.insert(code);
            // Only the subsidiary account can be empty here, as the optional kinds were skipped
            // above. It is reported without a query.
            if (code.isEmpty()
                || !db.scalar(
                          QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table(c.table), QLatin1String(c.column)),
                          {code})
                        .isValid())
                problems << QStringLiteral("كد %1 \"%2\" در حسابها تعريف نشده است (رديف %3)")
                                .arg(QString::fromUtf16(c.title), code)
                                .arg(l.row);
        }
    }
    if (!problems.isEmpty()) {
        for (const QString &p : std::as_const(problems))
            addProblem(db, p, date, description);
        // Nothing has been written to the accounting tables yet, so there is nothing to undo.
        return;
    }

    // A source another workstation posted since it was looked at keeps
    // its first document; this one is not kept.
    if (const auto raced = post(db, {date, date8->year, description.trimmed(), kind}, lines, source))
        addProblem(db, postedBefore(*source, *raced), date, description);
}

// Gives nullopt once the document is committed, or the number of the source that was already
// registered. That second result is possible only with a source kind, so MakeSanad may dereference
// its pointer when it gets one.
std::optional<QString> CSanadChannel::post(db::Database &db, const Header &h, const QList<Line> &lines,
                                           const void *sourceKind)
{
    // The header passes the kind as void because SourceKind is local to this file. Only null or a
    // pointer from sourceOf may come in, or the cast is wrong.
    const auto *source = static_cast<const SourceKind *>(sourceKind);
    // Held by the write layer as the user's own write: the tables as
    // declared, the account as stored now.
    const db::Database::ProgramWrite program(db);
    // Every way out before commit, the return on a conflict and exceptions alike, undoes the
    // header, lines and register rows together.
    db::Transaction t(db);
    const Key sanad = db::Keys::next(db, table("Sanad"), QStringLiteral("SanadID"), db.session().location.fraction());
    const db::Numbering::Series series{
        table("Sanad"), QStringLiteral("SanadNo"), table("SanadNumberLock"), h.year, 1, 999999999, false};
    const db::Numbering::Scope year{QStringLiteral("SanadYear"), h.year};
    const auto number = db::Numbering::confirm(db, series, 1, &year);
    // No number means that the range 1 to 999999999 is used up for this year. It is thrown and not
    // recorded as a problem, so it stops the caller.
    if (!number)
        throw ChannelError(QStringLiteral("شماره هاي سند سال %1 تمام شده است").arg(h.year));
    db.exec(QStringLiteral(
                "INSERT INTO %1 (SanadID, SanadYear, SanadNo, SanadDate, Sharh, Kind, SubSystem, SysName, HostName,"
                " UserID, MakeDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table("Sanad")),
            {QVariant::fromValue(sanad), h.year, *number, h.date, h.description, h.kind, m_subSystem, m_sysName, m_host,
             m_userId, m_today});
    // RowNo is the position after ordering and filtering, not the selection's own row: lines with
    // rows 5, 5 and 9 are stored as 1, 2 and 3. Empty detail accounts and cost centres are stored
    // as NULL.
    int rowNo = 0;
    for (const Line &l : lines)
        db.exec(QStringLiteral("INSERT INTO %1 (SanadID, RowNo, Moin, Tafzili, MarkazCode, Sharh, Bed, Bes, Amount)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(table("SanadRow")),
                {QVariant::fromValue(sanad), ++rowNo, l.moin, l.tafzili.isEmpty() ? QVariant() : QVariant(l.tafzili),
                 l.markaz.isEmpty() ? QVariant() : QVariant(l.markaz), l.sharh, QVariant::fromValue(l.bed),
                 QVariant::fromValue(l.bes), QVariant::fromValue(l.amount)});
    if (source) {
        // Several lines may share a source. Without this set the second of them could collide with
        // the register row just inserted and be mistaken for another workstation's posting.
        QSet<QString> registered;
        for (const Line &l : lines) {
            if (l.source.isNull() || registered.contains(l.source.toString()))
                continue;
            registered.insert(l.source.toString());
            const int written =
                db.exec(QStringLiteral("INSERT INTO %1 (SanadID, %2) VALUES (?, ?) ON CONFLICT DO NOTHING")
                            .arg(table("SanadSource"), QLatin1String(source->column)),
                        {QVariant::fromValue(sanad), l.source});
            // Zero rows written means that the source was registered between the lookup in
            // MakeSanad and this insert.
            if (written != 1)
                return l.sourceNo.isEmpty() ? l.source.toString() : l.sourceNo; // rolled back
        }
    }
    // Written inside the transaction, so a document is listed for the caller only if it was really
    // kept.
    db.exec(QStringLiteral("INSERT INTO importposted (SanadYear, SanadNo, SanadDate, SanadDesc) VALUES (?, ?, ?, ?)"),
            {h.year, *number, h.date, h.description});
    t.commit();
    return std::nullopt;
}

void CSanadChannelSorted::arrange(QList<Line> &lines) const
{
    // Each later key is consulted only when the earlier ones are equal, which keeps the ordering
    // consistent as std::stable_sort requires. Two lines of row 1 with credits 500 and 0 come out
    // with the 0 first. Lines equal in all five keys keep the selection's order. Texts compare by
    // character code, not by a language's collation.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        if (a.row != b.row)
            return a.row < b.row;
        if (a.bes != b.bes)
            return a.bes < b.bes;
        if (a.moin != b.moin)
            return a.moin < b.moin;
        if (a.sharh != b.sharh)
            return a.sharh < b.sharh;
        return a.tafzili < b.tafzili;
    });
}

} // namespace accounting
