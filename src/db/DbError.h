#pragma once
#include "db/ServerInfo.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// What kind of refusal a failed write or call is, beside its message: screens
// decide on the kind (and, where one rule's refusal is shown its own way, on
// the reason code that rule sets), never on the message's words.
enum class RefusalKind {
    Rule,         // a guard or procedure refuses the values or the stored state
    Right,        // the acting user lacks the right, or nobody has logged in
    Stale,        // the row or its status changed (or went) since the screen read it
    Lock,         // another workstation holds the data, or the database is busy
    Connection,   // the connection or the storage failed: nothing about the data is to blame
};

// A database or procedure failure. message() is the text shown to the user
// and always Persian; `what()` is its UTF-8.
//
// A failure of the engine (fromSql) also says what failed, as far as the
// engine names it: the kind of constraint, the table and column, and the
// engine's own text, which goes to the activity log and never to a user.
// Names are as the engine gives them (PostgreSQL folds them to lower case);
// FailureDetails completes and spells them from the catalogue.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,        // not a constraint: the program's own message, or an engine failure of another sort
        ForeignKey,   // an insert or update names a row that does not exist
        Referenced,   // a deleted row is still referred to
        Unique,
        NotNull,
        TooLong,      // a text longer than its column
        Check,
    };

    // The program's own message, shown as it stands.
    explicit DbError(const QString &message);
    // A classified failure the layer found itself (no engine text).
    DbError(Kind kind, const QString &table, const QString &column, const QString &otherTable = {});

    // Classifies an engine failure. `statement` is the SQL that failed: on
    // SQLite it tells a refused delete from a refused insert and names the
    // table written.
    static DbError fromSql(Engine engine, const QSqlError &error, const QString &statement = {});
    // The same from the engine's code (QSqlError::nativeErrorCode) and text.
    static DbError fromEngine(Engine engine, const QString &nativeCode, const QString &engineText,
                              const QString &statement = {});

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }
    Kind kind() const { return m_kind; }
    // ForeignKey: the table written and its column. Referenced: the
    // referring table and column. Unique, NotNull, TooLong, Check: the table
    // and column. Empty where the engine does not name them.
    QString table() const { return m_table; }
    QString column() const { return m_column; }
    // ForeignKey: the referred table; Referenced: the table of the deleted row.
    QString otherTable() const { return m_otherTable; }
    // The constraint or index the engine names, or empty.
    QString constraint() const { return m_constraint; }
    // The engine's own text; empty for the program's own messages.
    QString engineText() const { return m_engineText; }
    bool isEngineFailure() const { return !m_engineText.isEmpty(); }
    bool isConstraint() const { return m_kind != Kind::Other; }

    // The connection is lost or cannot be made: the server is down, ended the
    // session or refuses it; the SQLite file is missing or cannot be opened.
    // The message says so plainly: nothing of the call was saved, try again.
    bool isConnectionLost() const { return m_connectionLost; }
    // The database is locked by another workstation (or a lock waited for
    // too long); the message asks to try again a moment later.
    bool isBusy() const { return m_busy; }
    // Of those, a row or file another workstation holds and did not let go
    // within the wait allowed (ServerInfo::lockWaitSeconds): the message says
    // another workstation is changing the same data, and names its user
    // once nameHolder() is told who he is.
    bool isHeldElsewhere() const { return m_heldElsewhere; }
    void nameHolder(const QString &user);
    // A read the user stopped while it ran (Database::setSlowReadWatcher).
    bool isCancelled() const { return m_cancelled; }
    static QString cancelledMessage();
    // The disk of the database is full, or the database cannot be written
    // (a read-only file or server): the message says what to do.
    bool isStorageFailure() const { return m_storage; }
    // A failure of the site, not of the data written (lost, busy, held,
    // outcome unknown, full or read-only): nothing about the values at hand
    // is to blame.
    bool isSiteFailure() const
    {
        return m_connectionLost || m_busy || m_outcomeUnknown || m_storage;
    }
    // The connection was lost while a commit was under way: the write may or
    // may not be saved. The message asks the user to read the data again and
    // check. Such a call is never repeated by the program.
    bool isOutcomeUnknown() const { return m_outcomeUnknown; }
    void setOutcomeUnknown();

    // A lost connection the database layer already knows of (a transaction
    // whose connection is gone): no engine text.
    static DbError connectionLost(Engine engine);
    // The Persian texts of a lost connection.
    static QString noConnectionMessage(Engine engine);
    static QString outcomeUnknownMessage();
    // The Persian texts of a row held elsewhere (`user` empty when the
    // server cannot tell who holds it), a full disk and a read-only database.
    static QString heldElsewhereMessage(const QString &user = {});
    static QString diskFullMessage();
    static QString readOnlyMessage();

    // Completed by FailureDetails after the failed write was rolled back.
    void setTable(const QString &table) { m_table = table; }
    void setColumn(const QString &column) { m_column = column; }
    void setOtherTable(const QString &table) { m_otherTable = table; }

    // The Persian text of a kind when nothing more is known.
    static QString kindMessage(Kind kind);

    // The refusal's kind: Connection for a lost connection, an unknown
    // outcome or a storage failure, Lock for a busy database or data held
    // elsewhere; otherwise what the refusing layer set (Rule unless told).
    RefusalKind refusal() const;
    void setRefusal(RefusalKind kind) { m_refusal = kind; }
    // The code the refusing rule gives, for a screen that shows that refusal
    // its own way; empty for every other.
    QString reason() const { return m_reason; }
    void setReason(const QString &reason) { m_reason = reason; }

private:
    void setMessage(const QString &message);

    QString m_message;
    QByteArray m_what;
    Kind m_kind = Kind::Other;
    bool m_connectionLost = false;
    bool m_busy = false;
    bool m_outcomeUnknown = false;
    bool m_heldElsewhere = false;
    bool m_storage = false;
    bool m_cancelled = false;
    RefusalKind m_refusal = RefusalKind::Rule;
    QString m_reason;
    QString m_table, m_column, m_otherTable, m_constraint, m_engineText;
};

} // namespace db
