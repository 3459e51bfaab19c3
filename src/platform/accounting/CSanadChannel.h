#pragma once
// The accounting-document channel: posts documents into the accounting
// database (the catalog the site's settings name) on the main connection.
//
// A sending sets a new channel up (ChannelSetup.h), opens it, and hands it
// one document per MakeSanad call: the rows of a selection are the
// document's lines, read by the column names row, Moin, Tafzili,
// MarkazCode, Sharh, Bed, Bes, Amount. A selection that also carries a
// source column (factorsn: an invoice, DarkhastCheckSn: a cheque request)
// posts each source at most once: the lines of a source already posted
// are left out and named.
//
// Opening creates the TEMP table importerror empty; every problem of the
// sending becomes a row of it (message, ProblemNo, SanadDate, SanadDesc),
// read afterwards by the problem report. A document with a problem posts
// nothing; an empty selection posts nothing either. Problems are not
// errors: set-up and database errors are thrown (ChannelError, DbError).

#include "db/Decimal.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <stdexcept>

namespace db {
class Database;
}

namespace accounting {

// A failure of set-up or opening, with the text the caller shows.
class ChannelError : public std::runtime_error {
public:
    explicit ChannelError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The SQL text of a selection, with ? marks for its values.
struct Selection {
    QString sql;
    QVariantList values;
};

// One line as the selection gave it.
struct Line {
    int row = 0;
    QString moin, tafzili, markaz, sharh;
    Decimal bed, bes, amount;
    QVariant source;  // the source key, when the selection has one
    QString sourceNo; // the source's number as users know it
};

class CSanadChannel {
public:
    virtual ~CSanadChannel();

    // Set-up, in this order, before OpenChannel.
    void setConnectionServer(const QString &v) { m_server = v; }
    void setConnectionCatalog(const QString &v) { m_catalog = v; }
    void setConnectionUser(const QString &v) { m_user = v; }
    void setConnectionPass(const QString &v) { m_pass = v; }
    void setSubSystem(qint16 v) { m_subSystem = v; }
    void setHostName(const QString &v) { m_host = v; }
    void setSysName(const QString &v) { m_sysName = v; }
    void setToDay(const QString &v) { m_today = v; }
    void setUserID(qint32 v) { m_userId = v; }

    // Checks the set-up (every value given; the catalog one of the site's
    // databases) and creates importerror empty. Throws ChannelError.
    void OpenChannel(db::Database &db);

    // Posts one document dated `date` (eight-digit Jalali) with the lines
    // of `select`, run on `db`, or records its problems. `kind` is stored
    // with the document. Throws ChannelError before OpenChannel.
    void MakeSanad(const QString &date, const Selection &select, const QString &description, qint16 kind,
                   db::Database &db);

    // Adds a problem of the sending that the caller found itself.
    void reportProblem(db::Database &db, const QString &message, const QString &date, const QString &description)
    {
        addProblem(db, message, date, description);
    }

    // The set-up's catalog as opened.
    const QString &catalog() const { return m_openCatalog; }

protected:
    // The order in which the class takes the lines.
    virtual void arrange(QList<Line> &lines) const = 0;

private:
    struct Header {
        QString date;
        int year = 0;
        QString description;
        qint16 kind = 0;
    };
    // Writes the document, its lines and its sources in one transaction;
    // the number of a source registered meanwhile (nothing kept then).
    std::optional<QString> post(db::Database &db, const Header &h, const QList<Line> &lines, const void *sourceKind);
    void addProblem(db::Database &db, const QString &message, const QString &date, const QString &description);
    QString table(const char *name) const;

    QString m_server, m_catalog, m_user, m_pass, m_host, m_sysName, m_today;
    qint16 m_subSystem = 0;
    qint32 m_userId = 0;
    QString m_openCatalog; // empty until opened
};

// Takes the lines in the order the selection gave them: the selection
// carries its own ordering.
class CSanadChannelOrdered : public CSanadChannel {
protected:
    void arrange(QList<Line> &) const override {}
};

// Orders the lines itself, as the ordering clause would: line order, then
// credit, subsidiary account, description and detail account.
class CSanadChannelSorted : public CSanadChannel {
protected:
    void arrange(QList<Line> &lines) const override;
};

} // namespace accounting
