#pragma once
// The objects data-view events carry: the current record, the validation
// messages a screen may fill, and the write that AfterSPExecute reports.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace rowkit {

// The values of one row by field name (also by column key), looked up
// without regard to case. An unknown name gives a null value.
class Record {
public:
    Record() = default;
    Record(QStringList names, QVariantList values);

    QVariant operator()(QStringView name) const { return value(name); }
    QVariant value(QStringView name) const;
    // The value as text; "" for null.
    QString text(QStringView name) const;
    bool contains(QStringView name) const { return indexOf(name) >= 0; }
    bool isEmpty() const { return m_names.isEmpty(); }
    const QStringList &names() const { return m_names; }
    const QVariantList &values() const { return m_values; }

private:
    int indexOf(QStringView name) const;
    QStringList m_names;
    QVariantList m_values;
};

// Messages of GetDataValidation: a message given for a field refuses the
// save, and the messages are shown to the user, each after its field's
// caption.
class ValidationMessages {
public:
    // messages["Avarez"] = "..." or messages.Add("Avarez", "...").
    QString &operator[](const QString &field);
    void Add(const QString &field, const QString &message) { (*this)[field] = message; }
    // Fields that were given an empty message do not count.
    bool isEmpty() const;
    QList<QPair<QString, QString>> items() const; // non-empty ones, in the order given

private:
    QList<QPair<QString, QString>> m_items;
};

// What AfterSPExecute reports: which write ran (WriteKind) and how.
struct WriteCommand {
    int kind = 0;           // 1 insert, 2 update, 3 delete
    QString procedure;      // the procedure called; empty for the view's own statement
    QString statement;      // the view's own statement (with '?' marks); empty for a procedure
    QVariantMap parameters; // by column or parameter name
    QVariantMap outputs;    // a procedure's outputs
    QVariant key;           // the row's key after the write (Key)
};

} // namespace rowkit
