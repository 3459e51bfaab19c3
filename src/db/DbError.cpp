/*
 * Turns a database engine's failure into a DbError that carries a Persian message for the user,
 * the tables, column and constraint involved, and flags for conditions such as a lost connection,
 * a lock, a cancelled read or unwritable storage. fromSql picks the best text out of a QSqlError
 * and hands it, with the native code, to fromEngine, which tests the SQLite result codes or the
 * PostgreSQL SQLSTATEs in order; the first match decides. The failed statement's own SQL fills in
 * what the engine leaves out, such as the table. Later calls (setOutcomeUnknown, nameHolder)
 * refine the finished error, and refusal() reduces its flags to one RefusalKind.
 */
#include "db/DbError.h"

#include "db/Domains.h"

#include <QRegularExpression>
#include <QSqlError>

namespace db {

namespace {

using Kind = DbError::Kind;

// Searches anywhere in the text unless the pattern anchors itself. Without a match captured()
// gives empty strings, and fromEngine relies on that: it copies captures straight into the fields
// and leaves them empty when the engine worded its message differently.
QRegularExpressionMatch match(const QString &pattern, const QString &text)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text);
}

// "INSERT INTO tDarkhast ...", "UPDATE Anbar.aKala ...", "DELETE FROM x ...":
// the table written and whether it is a delete.
struct Statement {
    // Spelled as in the SQL, schema prefix included (`Anbar.aKala`); empty when the statement was
    // not recognised as a write.
    QString table;
    bool isDelete = false;
};

// Anchored at the start, so a SELECT, a statement opening with WITH or a quoted table name yields
// an empty table and isDelete false. "INSERT OR REPLACE INTO Anbar.aKala ..." gives "INSERT OR
// REPLACE INTO" as capture 1 and "Anbar.aKala" as capture 2.
Statement parseStatement(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*(INSERT\\s+(?:OR\\s+\\w+\\s+)?INTO|UPDATE|DELETE\\s+FROM)\\s+([A-Za-z_]\\w*(?:\\.[A-Za-z_]\\w*)?)"),
        QRegularExpression::CaseInsensitiveOption);
    Statement s;
    const auto m = re.match(sql);
    if (m.hasMatch()) {
        s.table = m.captured(2);
        s.isDelete = m.captured(1).startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
    }
    return s;
}

// Tells an engine's English text from a message the program wrote itself: one ASCII letter is
// enough to count as the engine's. Digits and punctuation do not count.
bool hasLatinLetter(const QString &text)
{
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    }
    return false;
}

// A PostgreSQL client failure without a state code (the client library's
// own text) that says the connection is gone or was never made.
bool saysConnectionLost(const QString &text)
{
    // "connect" also covers "connection" and "disconnected". Such a broad word is acceptable
    // because the list is consulted only when PostgreSQL gave no state code.
    static const char *const phrases[] = {"connect", "server closed", "could not send data", "could not receive data",
                                          "lost synchronization"};
    for (const char *p : phrases)
        if (text.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// The range holds the Persian letters too (U+067E, U+0686, U+0698, U+06AF). isLetter() keeps out
// the digits and punctuation of the same block, such as the comma U+060C, so a text needs a real
// letter to qualify.
bool hasArabicLetter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF && c.isLetter())
            return true;
    }
    return false;
}

// PostgreSQL: "ERROR:  text\nDETAIL:  ...\n(23505)" -> the lines by label.
QString pgLine(const QString &text, QLatin1String label)
{
    // The first line with the label wins, and only that line is returned; a message continuing on
    // further lines is cut there. A missing label gives an empty string, on which the patterns in
    // fromEngine simply do not match.
    for (const QString &line : text.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(label))
            return t.mid(label.size()).trimmed();
    }
    return {};
}

} // namespace

DbError::DbError(const QString &message) : std::runtime_error(std::string())
{
    setMessage(message);
}

// The message comes from the kind alone; the table and column names are kept as fields and do not
// appear in it.
DbError::DbError(Kind kind, const QString &table, const QString &column, const QString &otherTable)
    : std::runtime_error(std::string()), m_kind(kind), m_table(table), m_column(column), m_otherTable(otherTable)
{
    setMessage(kindMessage(kind));
}

void DbError::setMessage(const QString &message)
{
    // Never an empty box: a failure without words of its own gets the
    // general one.
    m_message = message.trimmed().isEmpty() ? kindMessage(Kind::Other) : message;
    // The UTF-8 copy must follow every change of m_message, so the code here changes the message
    // only through setMessage.
    m_what = m_message.toUtf8();
}

QString DbError::kindMessage(Kind kind)
{
    switch (kind) {
    case Kind::ForeignKey: return QStringLiteral("مقدار وارد شده در اطلاعات پايه وجود ندارد");
    case Kind::Referenced: return QStringLiteral("اين رديف در اطلاعات ديگر به كار رفته است و حذف نمي شود");
    case Kind::Unique: return QStringLiteral("اين اطلاعات تكراري است");
    case Kind::NotNull: return QStringLiteral("يكي از اطلاعات لازم وارد نشده است");
    case Kind::TooLong: return QStringLiteral("متن وارد شده بيش از حد طولاني است");
    case Kind::Check: return QStringLiteral("مقدار وارد شده مجاز نيست");
    // Other shares the general text after the switch. Having no default label lets a compiler warn
    // when a new Kind is left without its case.
    case Kind::Other: break;
    }
    return QStringLiteral("عمل در پايگاه داده انجام نشد");
}

QString DbError::noConnectionMessage(Engine engine)
{
    if (engine == Engine::SQLite)
        return QStringLiteral("فايل پايگاه داده پيدا نشد يا باز نمي شود؛ به مسئول سيستم خبر دهيد");
    return QStringLiteral("ارتباط با سرور پايگاه داده برقرار نيست؛ لحظه اي بعد دوباره سعي كنيد");
}

QString DbError::outcomeUnknownMessage()
{
    return QStringLiteral("ارتباط با پايگاه داده در ميان ثبت قطع شد و معلوم نيست اين تغيير ثبت شده باشد؛"
                          " اطلاعات را دوباره بخوانيد و بررسي كنيد");
}

QString DbError::heldElsewhereMessage(const QString &user)
{
    // fromEngine does not know who holds the lock, so the error starts with this nameless wording;
    // nameHolder may replace it later.
    if (user.trimmed().isEmpty())
        return QStringLiteral("ايستگاه ديگري در همين لحظه همين اطلاعات را تغيير مي دهد؛ چيزي ثبت نشد."
                              " لحظه اي بعد دوباره سعي كنيد");
    return QStringLiteral("ايستگاه ديگري (كاربر: %1) در همين لحظه همين اطلاعات را تغيير مي دهد؛ چيزي ثبت نشد."
                          " لحظه اي بعد دوباره سعي كنيد")
        .arg(user.trimmed());
}

QString DbError::cancelledMessage()
{
    return QStringLiteral("خواندن اطلاعات به خواست شما متوقف شد");
}

QString DbError::diskFullMessage()
{
    return QStringLiteral("ديسك پايگاه داده پر است و چيزي ثبت نشد؛ به مسئول سيستم خبر دهيد تا جا باز كند،"
                          " سپس دوباره سعي كنيد");
}

QString DbError::readOnlyMessage()
{
    return QStringLiteral("در پايگاه داده نمي توان نوشت (فقط خواندني است) و چيزي ثبت نشد؛ به مسئول سيستم خبر دهيد");
}

RefusalKind DbError::refusal() const
{
    // The order matters when several flags are set: an error that is both busy and of unknown
    // outcome is reported as Connection, not Lock. m_refusal counts only when none of these flags
    // is set.
    if (m_connectionLost || m_outcomeUnknown || m_storage)
        return RefusalKind::Connection;
    if (m_busy)
        return RefusalKind::Lock;
    return m_refusal;
}

void DbError::nameHolder(const QString &user)
{
    // Does nothing for other errors, including the busy ones of a deadlock or serialization
    // failure, so a caller may try it on any DbError.
    if (m_heldElsewhere)
        setMessage(heldElsewhereMessage(user));
}

DbError DbError::connectionLost(Engine engine)
{
    DbError e(noConnectionMessage(engine));
    e.m_connectionLost = true;
    return e;
}

void DbError::setOutcomeUnknown()
{
    // Changes only the flag and the message: the kind, the names and the engine's text found
    // earlier stay for the log. From here on refusal() answers Connection.
    m_outcomeUnknown = true;
    setMessage(outcomeUnknownMessage());
}

DbError DbError::fromSql(Engine engine, const QSqlError &error, const QString &statement)
{
    // The engine's own words come first, since fromEngine matches on them; the general text, which
    // includes the driver's words, serves only when the engine gave none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    DbError e = fromEngine(engine, error.nativeErrorCode().trimmed(), text, statement);
    // The PostgreSQL driver's own word: the connection could not be made.
    // (The SQLite driver calls every failed step a connection error.)
    if (engine == Engine::PostgreSQL && error.type() == QSqlError::ConnectionError && !e.isConstraint()
        && !e.m_connectionLost && !e.m_busy) {
        // Catches a failed connection whose code and text fromEngine did not recognise. A
        // constraint, lock or loss it did recognise is left as classified.
        e.m_connectionLost = true;
        e.setMessage(noConnectionMessage(engine));
    }
    return e;
}

DbError DbError::fromEngine(Engine engine, const QString &nativeCode, const QString &engineText,
                            const QString &statement)
{
    static const QString busy = QStringLiteral("پايگاه داده در دست كار ديگري است؛ لحظه اي بعد دوباره سعي كنيد");

    DbError e(kindMessage(Kind::Other));
    // Keeps the engine's raw words beside the user's message. With no text the code stands in, for
    // example "(1555)".
    e.m_engineText = engineText.isEmpty() ? QStringLiteral("(%1)").arg(nativeCode) : engineText;
    const Statement st = parseStatement(statement);
    // Sets the kind and its message together; the branches add the names afterwards, which leaves
    // the message as it is.
    auto classify = [&e](Kind kind) {
        e.m_kind = kind;
        e.setMessage(kindMessage(kind));
    };
    auto busyNow = [&e] {
        e.m_busy = true;
        e.setMessage(busy);
    };
    auto held = [&e] {
        e.m_busy = true;
        e.m_heldElsewhere = true;
        e.setMessage(heldElsewhereMessage());
    };
    auto cancelled = [&e] {
        e.m_cancelled = true;
        e.setMessage(cancelledMessage());
    };
    auto storage = [&e](const QString &message) {
        e.m_storage = true;
        e.setMessage(message);
    };
    auto lost = [&e, engine] {
        e.m_connectionLost = true;
        e.setMessage(noConnectionMessage(engine));
    };
    // A value outside its column's declared domain: the domain's own message
    // names the field.
    auto domainChecked = [&e] {
        // m_table and m_constraint must be set before this runs, as both lookups use them. A
        // domain found replaces the table, the column and the message with its own; otherwise the
        // general Check message stays.
        const Domains::Domain *d = Domains::byName(e.m_constraint);
        if (!d)
            d = Domains::namedIn(e.m_table, e.m_constraint);
        if (d) {
            e.m_table = d->table;
            e.m_column = d->column;
            e.setMessage(d->message());
        }
    };

    // An extended result code keeps its primary code in the low byte: 2067 is 8 * 256 + 19, and
    // 517 is 2 * 256 + 5, so `& 0xFF` recognises 517 as busy. The constraint branches also compare
    // the text, because a plain 19 does not say which constraint failed.
    if (engine == Engine::SQLite) {
        // Extended result codes: 2067 unique, 1555 primary key, 1299 not
        // null, 787 foreign key, 275 check; 19 any constraint.
        const int code = nativeCode.toInt();
        const QString &t = engineText;
        if (code == 2067 || code == 1555 || t.startsWith(QLatin1String("UNIQUE constraint failed"))) {
            classify(Kind::Unique);
            // "UNIQUE constraint failed: t.a, t.b": one column names the field.
            const QStringList cols = t.section(u':', 1).split(u',', Qt::SkipEmptyParts);
            // "UNIQUE constraint failed: t.a" gives table "t" and column "a"; with "t.a, t.b" the
            // table is still "t" but the column stays empty, as no single field is to blame.
            if (!cols.isEmpty())
                e.m_table = cols.first().trimmed().section(u'.', 0, 0);
            if (cols.size() == 1)
                e.m_column = cols.first().trimmed().section(u'.', 1);
        } else if (code == 1299 || t.startsWith(QLatin1String("NOT NULL constraint failed"))) {
            classify(Kind::NotNull);
            const QString tc = t.section(u':', 1).trimmed();
            e.m_table = tc.section(u'.', 0, 0);
            e.m_column = tc.section(u'.', 1);
        } else if (code == 787 || t.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) {
            // SQLite names nothing: the statement says which side failed.
            if (st.isDelete) {
                // In both foreign key kinds m_table is the referring table and m_otherTable the
                // one referred to. A delete fails on the referred-to side, so its own table goes
                // into m_otherTable.
                classify(Kind::Referenced);
                e.m_otherTable = st.table;
            } else {
                // An UPDATE lands here as well, since only a DELETE sets isDelete.
                classify(Kind::ForeignKey);
                e.m_table = st.table;
            }
        } else if (code == 275 || t.startsWith(QLatin1String("CHECK constraint failed"))) {
            classify(Kind::Check);
            e.m_table = st.table;
            e.m_constraint = t.section(u':', 1).trimmed();
            domainChecked();
        } else if ((code & 0xFF) == 5 || (code & 0xFF) == 6) {
            // Busy or locked: another connection held the file past the wait.
            held();
        } else if ((code & 0xFF) == 9) {
            cancelled();
        } else if ((code & 0xFF) == 13) {
            storage(diskFullMessage());
        } else if ((code & 0xFF) == 8 && code != 1032) {
            // 1032 is 4 * 256 + 8, so its low byte also reads as read-only; the test above lets it
            // pass on to the lost-connection branch.
            storage(readOnlyMessage());
        } else if ((code & 0xFF) == 14 || (code & 0xFF) == 10 || (code & 0xFF) == 26 || code == 1032) {
            // Cannot open, disk I/O, not a database, and the file moved or
            // deleted under an open connection.
            lost();
        } else if (hasArabicLetter(t) && !hasLatinLetter(t)) {
            // A message of the program's own raised inside the engine (an SQL
            // function of ours).
            e.setMessage(t);
        }
        return e;
    }

    // PostgreSQL: the SQLSTATE decides; the English text names the parts.
    const QString primary = pgLine(engineText, QLatin1String("ERROR:"));
    const QString detail = pgLine(engineText, QLatin1String("DETAIL:"));
    const QString &code = nativeCode;
    if (code == QLatin1String("23505")) {
        classify(Kind::Unique);
        e.m_constraint = match(QStringLiteral("unique constraint \"([^\"]+)\""), primary).captured(1);
        // "Key (a)=(5) already exists." gives the column "a"; "Key (a, b)=(5, 6) ..." gives two,
        // and the column stays empty. A key on an expression, such as lower(a), does not match the
        // pattern and leaves it empty too.
        const QStringList cols =
            match(QStringLiteral("^Key \\(([^)]*)\\)="), detail).captured(1).split(u',', Qt::SkipEmptyParts);
        if (cols.size() == 1)
            e.m_column = cols.first().trimmed();
    } else if (code == QLatin1String("23502")) {
        classify(Kind::NotNull);
        const auto m = match(QStringLiteral("column \"([^\"]+)\"(?: of relation \"([^\"]+)\")?"), primary);
        e.m_column = m.captured(1);
        // The server names the relation without its schema, while the fallback from the statement
        // may carry one.
        e.m_table = m.captured(2).isEmpty() ? st.table : m.captured(2);
    } else if (code == QLatin1String("23503") || code == QLatin1String("23001")) {
        const auto del = match(
            QStringLiteral("on table \"([^\"]+)\" violates foreign key constraint \"([^\"]+)\" on table \"([^\"]+)\""),
            primary);
        const auto ins =
            match(QStringLiteral("on table \"([^\"]+)\" violates foreign key constraint \"([^\"]+)\""), primary);
        // Must be tested before `ins`, whose pattern also matches the start of a delete's message.
        // 'update or delete on table "p" violates foreign key constraint "f" on table "c"' gives p
        // as the other table, f as the constraint and c as the referring table.
        if (del.hasMatch()) {
            classify(Kind::Referenced);
            e.m_otherTable = del.captured(1);
            e.m_constraint = del.captured(2);
            e.m_table = del.captured(3);
        } else if (code == QLatin1String("23001") || (!ins.hasMatch() && st.isDelete)) {
            // SQLSTATE 23001 is a RESTRICT violation, which arises on the referred-to side, so it
            // needs no readable text. For 23503 with unreadable text a DELETE statement decides
            // the same way.
            classify(Kind::Referenced);
            e.m_otherTable = st.table;
        } else {
            classify(Kind::ForeignKey);
            e.m_table = ins.hasMatch() ? ins.captured(1) : st.table;
            e.m_constraint = ins.captured(2);
            // 'Key (a)=(5) is not present in table "p".' gives column "a" and other table "p". The
            // first group admits no comma, so a key of several columns leaves both empty.
            const auto k = match(QStringLiteral("^Key \\(([^),]*)\\)=.*table \"([^\"]+)\""), detail);
            e.m_column = k.captured(1).trimmed();
            e.m_otherTable = k.captured(2);
        }
    } else if (code == QLatin1String("23514")) {
        classify(Kind::Check);
        const auto m = match(QStringLiteral("relation \"([^\"]+)\" violates check constraint \"([^\"]+)\""), primary);
        e.m_table = m.hasMatch() ? m.captured(1) : st.table;
        e.m_constraint = m.captured(2);
        domainChecked();
    } else if (code == QLatin1String("22001")) {
        classify(Kind::TooLong);
        // PostgreSQL's text for this failure names only the type and its length, so the table can
        // come only from the statement.
        e.m_table = st.table;
    } else if (code == QLatin1String("55P03")) {
        // lock_not_available: the lock wait allowed ran out.
        held();
    } else if (code == QLatin1String("40001") || code == QLatin1String("40P01")) {
        // Serialization failure and deadlock: there is no one holder to name, so m_heldElsewhere
        // stays false.
        busyNow();
    } else if (code == QLatin1String("57014")) {
        cancelled();
    } else if (code == QLatin1String("53100")) {
        storage(diskFullMessage());
    } else if (code == QLatin1String("25006")) {
        storage(readOnlyMessage());
    } else if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P"))
               || code == QLatin1String("25P03") || (code.isEmpty() && saysConnectionLost(engineText))) {
        // Connection exceptions, and the server shutting down, crashed,
        // starting or ending the session (57P01 .. 57P05; 25P03 a
        // transaction left idle past the session's limit).
        lost();
    } else if (code == QLatin1String("P0001") && !primary.isEmpty() && !hasLatinLetter(primary)) {
        // RAISE EXCEPTION of a function of ours: its message is the program's.
        e.setMessage(primary);
    }
    // A code not listed above, or a P0001 whose text has a Latin letter, arrives here with the
    // general message; the English words remain in m_engineText only.
    return e;
}

} // namespace db
