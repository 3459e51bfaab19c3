#pragma once
// A combo's list read from a query, whole for a small list and searched as
// the user types for a big one.
//
// fill() reads at most wholeListLimit() + 1 rows of the query. When they are
// all the query gives, the combo holds them all, as a list always did. When
// there are more, the combo holds the first rows and the value it shows, and
// becomes editable: what the user types is looked up among the query's rows
// (the list column, and a code column when the query has one, holding the
// typed text), the first matches in the query's own order are offered under
// the box, and choosing one (Enter, a click) makes it the combo's current
// item, as picking it from the list did. F4 and Alt+Down open the combo's
// list holding the rows offered for the text in the box. The query's own condition filters the search, so a
// row the list leaves out is never offered.
//
// suggest() makes a free-text box of the same search: the box's text is the
// user's, and what the screen does with it (Enter searches it) stays the
// screen's. A big list's values are offered as the user types, only as an
// aid: Enter, with no offer marked, keeps the typed text and goes on to the
// box; an offer marked with the arrows, or clicked, is put in the box first.
// Leaving the box keeps what it holds.
//
// The query is the program's text; its values and the typed text reach the
// database as bound parameters. A value shown or typed that is not among the
// items is looked up by indexOfValue/indexOfText and added.

#include "db/RecordSet.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QComboBox;
class QCompleter;
class QStandardItemModel;

namespace rowkit {

class Connection;

class ComboSearch : public QObject {
    Q_OBJECT
public:
    struct Source {
        QString sql; // the list's query (ORDER BY included)
        QVariantList params;
        QString keyColumn;  // the item data
        QString listColumn; // the item text
        // The item data made from the key column's value; the value as read
        // when not given.
        std::function<QVariant(const QVariant &)> keyOf;
        // The item text made from the list column's value; its text when not
        // given.
        std::function<QString(const QVariant &)> textOf;
        // An empty entry (no value) before the rows, chosen when the box is
        // emptied.
        bool blankFirst = false;
    };

    // Fills `combo` from `source` and selects the item whose data equals
    // `keep` (none when empty or missing; the empty entry of a list that has
    // one). Signals of the combo are blocked
    // while it fills. False when the query lacks the key or list column.
    // Throws db::DbError.
    static bool fill(QComboBox *combo, Connection *connection, Source source, const QVariant &keep = {});
    // Fills the free-text box `combo` (editable) with the list column of
    // `source` as suggestions, the box left empty. The key column is the
    // list column when not given. False when the query lacks it. Throws
    // db::DbError.
    static bool suggest(QComboBox *combo, Connection *connection, Source source);
    // The index of the item holding `value`; a searched combo looks the
    // value up in its query and adds it. -1 when the list has no such row.
    static int indexOfValue(QComboBox *combo, const QVariant &value);
    // The index of the item whose text is `text` exactly, looked up the same
    // way.
    static int indexOfText(QComboBox *combo, const QString &text);
    // Whether the combo is searched as the user types.
    static bool isSearched(const QComboBox *combo);

    // The most rows a combo holds whole; the number of rows offered at once.
    static int wholeListLimit();
    static constexpr int kOffered = 50;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComboSearch(QComboBox *combo, Connection *connection, Source source);
    static ComboSearch *of(const QComboBox *combo);
    static bool fillAs(QComboBox *combo, Connection *connection, Source source, const QVariant &keep, bool suggesting);

    // The rows of the source that satisfy `where` (with '?' marks), at most `limit`.
    db::RecordSet read(const QString &where, const QVariantList &params, int limit) const;
    // The item of a row read from the source: the one holding its key, or
    // a new one. Returns its index.
    int itemOf(const db::RecordSet &rows, int row, bool once);
    void startSearching();
    int lookUp(const QString &column, const QVariant &value);
    void offer(const QString &typed);
    void choose(int completionRow);
    bool leave();
    void openList();

    QComboBox *m_combo;
    QPointer<Connection> m_connection;
    Source m_source;
    QString m_keyColumn, m_listColumn, m_codeColumn; // as the query names them
    QMetaType m_listType;                            // of the list column's values read first
    db::RecordSet m_offered;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_offers = nullptr;
    bool m_suggesting = false; // the box's text is the user's, the rows only offered
};

} // namespace rowkit
