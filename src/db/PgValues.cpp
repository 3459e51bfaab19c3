/*
 * Runs reads on a PostgreSQL connection through libpq while a watcher can stop them, and converts
 * values in both directions. watchedQuery takes the connection from the Qt driver, turns the
 * arguments into protocol parameters, sends the statement through watchedResult and builds a
 * RecordSet from the text answer. Results belong to libpq and must be cleared by whoever holds
 * them, so strings are copied out first.
 */
#include "db/PgValues.h"

#include "db/Database.h"
#include "db/StatementBatch.h"
#include "db/ServerCursor.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <QtMath>

namespace db::pgvalues {

namespace {

const libpq::Functions &pq()
{
    return libpq::functions();
}

double floatOf(const char *text)
{
    // The server's words for the non-finite values are matched before the text is read as a
    // number.
    if (qstrcmp(text, "NaN") == 0)
        return qQNaN();
    if (qstrcmp(text, "Infinity") == 0)
        return qInf();
    if (qstrcmp(text, "-Infinity") == 0)
        return -qInf();
    return QByteArray::fromRawData(text, qsizetype(qstrlen(text))).toDouble();
}

} // namespace

PGconn *connectionOf(Database &db)
{
    const QVariant h = db.handle().driver() ? db.handle().driver()->handle() : QVariant();
    // The driver's metatype is named after the struct behind the typedef.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    // The variant stores the PGconn pointer itself and constData points at that stored pointer,
    // hence the one dereference. The type name check above is what makes this cast valid.
    return *static_cast<PGconn *const *>(h.constData());
}

PGresult *watchedResult(Database &db, PGconn *conn, const std::function<int()> &send)
{
    // Zero means that nothing was sent, so there is no answer to wait for.
    if (!send())
        return nullptr;
    bool cancelled = false;
    libpq::awaitAnswer(
        conn, [&db] { return db.keepReading(); }, cancelled);
    PGresult *last = nullptr;
    // libpq takes no new command until getResult has returned null, so the loop runs to the end
    // even after an error. Earlier results are freed here; the last one passes to the caller, who
    // must clear it.
    while (PGresult *r = pq().getResult(conn)) {
        if (last)
            pq().clear(last);
        last = r;
    }
    return last;
}

QMetaType metaTypeOf(Oid oid)
{
    switch (oid) {
    case BoolOid: return QMetaType::fromType<bool>();
    case Int8Oid: return QMetaType::fromType<qlonglong>();
    case Int2Oid:
    case Int4Oid:
    case OidOid: return QMetaType::fromType<int>();
    // This double types the column's NULLs; a NUMERIC that has a value comes out of valueOf as a
    // string.
    case NumericOid:
    case Float4Oid:
    case Float8Oid: return QMetaType::fromType<double>();
    case DateOid: return QMetaType::fromType<QDate>();
    case TimeOid:
    case TimeTzOid: return QMetaType::fromType<QTime>();
    case TimestampOid:
    case TimestampTzOid: return QMetaType::fromType<QDateTime>();
    case ByteaOid: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

QVariant valueOf(const char *text, int length, Oid oid)
{
    switch (oid) {
    // The text form of a boolean is "t" or "f".
    case BoolOid: return QVariant(text[0] == 't');
    case Int8Oid: return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case Int2Oid:
    case Int4Oid:
    case OidOid: return QVariant(QByteArray::fromRawData(text, length).toInt());
    // Kept as text because a double holds about 15 to 17 significant digits and a NUMERIC can have
    // more.
    case NumericOid: return QVariant(QString::fromLatin1(text, length));
    case Float4Oid:
    case Float8Oid: return QVariant(floatOf(text));
    case DateOid: return QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case TimeOid:
    case TimeTzOid: return QVariant(QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case TimestampOid:
    case TimestampTzOid:
        // The server's ISO style puts a blank between date and time, "2024-05-01 10:20:30"; the T
        // makes it the form Qt::ISODate describes.
        return QVariant(QDateTime::fromString(QString::fromLatin1(text, length).replace(u' ', u'T'), Qt::ISODate));
    case ByteaOid: {
        // libpq allocates the decoded bytes. They are copied into the QByteArray and then released
        // with libpq's own freemem, not with delete or free.
        size_t size = 0;
        unsigned char *bytes = pq().unescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        const QByteArray b(reinterpret_cast<const char *>(bytes), qsizetype(size));
        pq().freemem(bytes);
        return QVariant(b);
    }
    default: return QVariant(QString::fromUtf8(text, length));
    }
}

Parameter parameterOf(const QVariant &v)
{
    Parameter p;
    // A null leaves type at 0, so the server works out the type from the statement.
    if (!v.isValid() || v.isNull()) {
        p.null = true;
        return p;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        p.type = Int4Oid;
        p.text = QByteArray::number(v.toInt());
        break;
    // An unsigned int goes as a 64-bit number because its upper half, up to 4294967295, does not
    // fit the server's 32-bit integer.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        p.type = Int8Oid;
        p.text = QByteArray::number(v.toLongLong());
        break;
    // Values up to 18446744073709551615 exceed the server's signed 64-bit integer, so NUMERIC
    // carries them.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        p.type = NumericOid;
        p.text = QByteArray::number(v.toULongLong());
        break;
    case QMetaType::Bool:
        p.type = Int4Oid;
        p.text = v.toBool() ? "1" : "0";
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.type = NumericOid;
        // 17 significant digits bring back the same double when read again; 0.1 is sent as
        // 0.10000000000000001.
        p.text = QByteArray::number(v.toDouble(), 'g', 17);
        break;
    case QMetaType::QDate: p.text = v.toDate().toString(Qt::ISODate).toLatin1(); break;
    case QMetaType::QDateTime: p.text = v.toDateTime().toString(Qt::ISODateWithMs).toLatin1(); break;
    case QMetaType::QByteArray:
        p.type = ByteaOid;
        p.text = v.toByteArray();
        // The bytes travel raw, without escaping, and may contain zeros, so the receiver needs
        // their length.
        p.binary = true;
        break;
    default: p.text = v.toString().toUtf8(); break;
    }
    return p;
}

std::optional<RecordSet> watchedQuery(Database &db, const QString &sql, const QVariantList &params)
{
    const libpq::Functions &lib = pq();
    PGconn *conn = connectionOf(db);
    // A connection already known to be broken also gives nullopt, before anything is sent; a loss
    // during the statement throws below.
    if (!conn || lib.status(conn) != CONNECTION_OK)
        return std::nullopt;
    QList<Parameter> values;
    values.reserve(params.size());
    for (const QVariant &p : params)
        values << parameterOf(db.toSqlValue(p));
    // These parallel arrays are what libpq takes. texts points into the buffers of values, so
    // values must stay alive and unchanged until the statement is sent.
    QList<const char *> texts;
    QList<int> lengths, formats;
    QList<Oid> types;
    for (const Parameter &p : std::as_const(values)) {
        // A null pointer is how libpq is told of a NULL; an empty string is a valid pointer with
        // length 0.
        texts << (p.null ? nullptr : p.text.constData());
        lengths << int(p.text.size());
        formats << (p.binary ? 1 : 0);
        // The server takes each value's type from where the statement uses
        // it, as it does for the program's prepared statements: a number
        // compared with a text column is read as that column's text.
        types << (p.binary ? p.type : Oid(0));
    }
    const QByteArray text = ServerCursor::numberedPlaceholders(sql);
    PGresult *r = watchedResult(db, conn, [&] {
        // The final 0 asks for results in text form, which valueOf expects.
        return lib.sendQueryParams(conn, text.constData(), int(values.size()), types.constData(), texts.constData(),
                                   lengths.constData(), formats.constData(), 0);
    });
    if (!r || lib.resultStatus(r) != PGRES_TUPLES_OK) {
        // Code and message are copied before the clear below, because libpq's strings die with the
        // result.
        const QString code = r ? QString::fromLatin1(lib.resultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        const QString message = r ? QString::fromUtf8(lib.resultErrorMessage(r)) : QString();
        if (r)
            lib.clear(r);
        // The connection still stands, so the statement itself failed, which includes one
        // cancelled on the server.
        if (lib.status(conn) == CONNECTION_OK)
            throw DbError::fromEngine(Engine::PostgreSQL, code, message, sql);
        // Lost (the driver learns of it at its next statement): the
        // server's words go to the log.
        const DbError lost = DbError::fromEngine(
            Engine::PostgreSQL,
            code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")) ? code
                                                                                          : QStringLiteral("08006"),
            message.isEmpty() ? QString::fromUtf8(lib.errorMessage(conn)) : message, sql);
        // Codes of class 08 and those starting with 57P, such as 57P01, are kept because they
        // already tell of a lost connection or a server going down. Other codes, or none, become
        // 08006, connection failure, so the error reads as a loss and not as a bad statement.
        throw lost;
    }
    const int columns = lib.nfields(r);
    QStringList names;
    QList<Oid> oids;
    QList<QMetaType> metaTypes;
    for (int c = 0; c < columns; ++c) {
        names << QString::fromUtf8(lib.fname(r, c));
        oids << lib.ftype(r, c);
        metaTypes << metaTypeOf(lib.ftype(r, c));
    }
    RecordSet rs(names);
    const int rows = lib.ntuples(r);
    for (int at = 0; at < rows; ++at) {
        QVariantList row;
        row.reserve(columns);
        // A NULL becomes a null variant of the column's type, so the type is still known where the
        // value is missing.
        for (int c = 0; c < columns; ++c)
            row << (lib.getisnull(r, at, c) ? QVariant(metaTypes.at(c))
                                            : valueOf(lib.getvalue(r, at, c), lib.getlength(r, at, c), oids.at(c)));
        rs.appendRow(std::move(row));
    }
    // Done after the last row: getvalue returns pointers into this result, and valueOf has copied
    // what it needed.
    lib.clear(r);
    return rs;
}

} // namespace db::pgvalues
