/*
 * Brings the CHECK constraints of the database in line with Domains::all(), rewriting only tables
 * whose clauses changed. Checksums decide this at two levels: one over all clauses, kept in
 * SchemaVersion, lets apply() return early, and one per table, kept in SchemaDomains, picks the
 * tables. Constraints and checksums change in one transaction.
 */
#include "db/DomainConstraints.h"

#include "db/Database.h"
#include "db/Domains.h"
#include "db/SchemaInfo.h"
#include "db/TableRebuild.h"

#include <QCryptographicHash>
#include <QMap>

namespace db::DomainConstraints {

namespace {

const QString kPrefix = QStringLiteral("kd_");

QString sha1(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Each table's constraint clauses, by the table's name in lower case.
QMap<QString, QStringList> clausesByTable(Engine engine)
{
    // QMap iterates by key, so the order of tables in Domains::all() does not affect the checksum;
    // the order of domains within one table does.
    QMap<QString, QStringList> out;
    for (const Domains::Domain &d : Domains::all())
        out[d.table.toLower()] << QStringLiteral("CONSTRAINT %1 CHECK (%2)").arg(d.name(), d.condition(engine));
    return out;
}

void postgresReplace(Database &db, const QString &table, const QStringList &clauses)
{
    // The backslash makes the underscore literal: kd_x matches, kdx does not. An unknown table
    // gives a null to_regclass and so no rows.
    const RecordSet old = db.query(QStringLiteral("SELECT con.conname FROM pg_constraint con"
                                                  " WHERE con.conrelid = to_regclass(?) AND con.contype = 'c'"
                                                  " AND con.conname LIKE 'kd\\_%'"),
                                   {table});
    for (int r = 0; r < old.rowCount(); ++r)
        db.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, old.value(r, 0).toString()));
    // NOT VALID skips the check of rows already stored, so old data cannot make this fail; later
    // inserts and updates are checked.
    for (const QString &c : clauses)
        db.exec(QStringLiteral("ALTER TABLE %1 ADD %2 NOT VALID").arg(table, c));
}

} // namespace

QString moduleName()
{
    return QStringLiteral("domains");
}

QString checksum(Engine engine)
{
    QString all;
    const auto byTable = clausesByTable(engine);
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it)
        all += it.key() + u'\n' + it->join(u'\n') + u'\n';
    return sha1(all);
}

void apply(Database &db)
{
    const QString sum = checksum(db.engine());
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT Checksum FROM SchemaVersion WHERE Module = ?"), {moduleName()});
    if (stored.isValid() && stored.toString() == sum)
        return;
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaDomains ("
                           " TableName VARCHAR(128) NOT NULL PRIMARY KEY,"
                           " Checksum VARCHAR(64) NOT NULL)"));
    QMap<QString, QString> had;
    const RecordSet rs = db.query(QStringLiteral("SELECT TableName, Checksum FROM SchemaDomains"));
    for (int r = 0; r < rs.rowCount(); ++r)
        had.insert(rs.text(r, u"TableName").toLower(), rs.text(r, u"Checksum"));
    auto byTable = clausesByTable(db.engine());
    // A table whose domains were all taken away loses its constraints too.
    for (auto it = had.cbegin(); it != had.cend(); ++it)
        if (!byTable.contains(it.key()))
            byTable.insert(it.key(), {});

    const bool sqlite = db.engine() == Engine::SQLite;
    if (sqlite)
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        Transaction t(db);
        for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
            // A table without a stored sum never matches and is processed. One that lost its last
            // domain has an empty list here: its constraints go, its SchemaDomains row is deleted
            // and not written again, and the next run no longer visits it.
            const QString tableSum = sha1(it->join(u'\n'));
            if (had.value(it.key()) == tableSum)
                continue;
            if (sqlite)
                TableRebuild::replaceChecks(db, it.key(), kPrefix, *it);
            else
                postgresReplace(db, it.key(), *it);
            db.exec(QStringLiteral("DELETE FROM SchemaDomains WHERE TableName = ?"), {it.key()});
            if (!it->isEmpty())
                db.exec(QStringLiteral("INSERT INTO SchemaDomains (TableName, Checksum) VALUES (?, ?)"),
                        {it.key(), tableSum});
        }
        db.exec(QStringLiteral("DELETE FROM SchemaVersion WHERE Module = ?"), {moduleName()});
        db.exec(QStringLiteral("INSERT INTO SchemaVersion (Module, Version, Checksum) VALUES (?, 1, ?)"),
                {moduleName(), sum});
        t.commit();
    } catch (...) {
        if (sqlite)
            db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    if (sqlite)
        db.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    SchemaInfo::of(db).reload();
}

} // namespace db::DomainConstraints
