/*
 * Reads a procedure's inputs through its context and writes table names to suit the connection
 * asking. The require functions share given() for an absent input and wrong() for an unreadable
 * one; both refuse through ProcedureContext::fail, which throws, so a value that comes back can be
 * used without another check.
 */
#include "db/ProcedureArgs.h"
#include "db/Database.h"
#include "db/Procedures.h"

namespace db::ProcedureArgs {

namespace {

QVariant given(ProcedureContext &c, QStringView name, const QString &label)
{
    const QVariant v = c.param(name);
    const bool blank = v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
    if (!v.isValid() || v.isNull() || blank)
        c.fail(QStringLiteral("%1 داده نشده است").arg(label));
    return v;
}

[[noreturn]] void wrong(ProcedureContext &c, const QString &label)
{
    c.fail(QStringLiteral("%1 نادرست است").arg(label));
}

} // namespace

qint64 requireInteger(ProcedureContext &c, QStringView name, const QString &label)
{
    const auto d = Decimal::fromVariant(given(c, name, label));
    // The remainder is taken in Decimal's units, so 2.5 is refused rather than cut to 2.
    if (!d || d->units() % Decimal::One != 0)
        wrong(c, label);
    return d->wholePart();
}

Key requireKey(ProcedureContext &c, QStringView name, const QString &label)
{
    const auto k = Key::fromVariant(given(c, name, label));
    if (!k)
        wrong(c, label);
    return *k;
}

QString requireText(ProcedureContext &c, QStringView name, const QString &label)
{
    const QString t = given(c, name, label).toString().trimmed();
    if (t.isEmpty())
        wrong(c, label);
    return t;
}

QString table(const Database &db, const QString &database, const QString &name)
{
    if (db.home().compare(database, Qt::CaseInsensitive) == 0)
        return name;
    const LogicalDatabase *ld = catalog::find(database);
    // A database the catalogue does not know falls through to the plain "database.name" form.
    if (ld && ld->isMain && db.engine() == Engine::PostgreSQL)
        return ld->schema() + u'.' + name;
    return database + u'.' + name;
}

} // namespace db::ProcedureArgs
