/*
 * Fills combo boxes from a query and searches in the database when the result is too long to load.
 * fillAs() puts a short result into the combo whole and drops its helper object; for a long one it
 * adds the first rows and leaves a ComboSearch on the combo as event filter. Typed text then goes
 * through offer() to the completer's popup, choose() turns an offered row into a combo item, and
 * leave() settles what remains in the box. Since a searched combo holds only part of its rows,
 * lookups should use indexOfValue() and indexOfText(), which also ask the source.
 */
#include "platform/rowkit/ComboSearch.h"

#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Values.h"

#include "db/NumberFormat.h"
#include "db/PersianText.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <algorithm>
#include <limits>
#include <memory>

namespace rowkit {

namespace {

constexpr int kWholeListLimit = 500;
// Holds an offered item's row number in m_offered, which choose() reads back.
constexpr int kRowRole = Qt::UserRole + 1;

// "%text%" of the folded text; "%", "_" and "\" typed stand for themselves.
QString containsPattern(const QString &typed)
{
    QString pattern = persian::searchableValue(typed.trimmed());
    // The backslash must be doubled first, or the escapes added for "%" and "_" would be doubled
    // too. A typed 50% becomes %50\%%.
    pattern.replace(u'\\', QLatin1String("\\\\"));
    pattern.replace(u'%', QLatin1String("\\%"));
    pattern.replace(u'_', QLatin1String("\\_"));
    return u'%' + pattern + u'%';
}

// The query's text as a sub-select: a closing ";" would end it.
QString subSelect(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}

// Picks the column that offer() searches besides the list text, by the ending of its name in any
// case, as in "CustomerCode" or "OrderNo".
bool isCodeColumn(const QString &name)
{
    return name.endsWith(QLatin1String("Code"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String("No"), Qt::CaseInsensitive);
}

} // namespace

int ComboSearch::wholeListLimit()
{
    return kWholeListLimit;
}

// Only stores its arguments; the combo is left as it is until startSearching(). As a child of the
// combo, the object goes with it.
ComboSearch::ComboSearch(QComboBox *combo, Connection *connection, Source source)
    : QObject(combo), m_combo(combo), m_connection(connection), m_source(std::move(source))
{}

void ComboSearch::startSearching()
{
    // of() finds the object by this name, so a combo counts as searched only from here on.
    setObjectName(QStringLiteral("comboSearch"));
    m_offers = new QStandardItemModel(this);
    m_completer = new QCompleter(this);
    m_completer->setModel(m_offers);
    // The database has already filtered the rows. The completer's own prefix filter would drop
    // those that match in the middle or by their code.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(12);
    m_completer->popup()->setLayoutDirection(m_combo->layoutDirection());
    // While the popup is open the keys arrive there, and eventFilter() needs to see Enter.
    m_completer->popup()->installEventFilter(this);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                // The completer reports an index of its own proxy model, which has to be mapped
                // back to a row of m_offers.
                const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
                choose((proxy ? proxy->mapToSource(index) : index).row());
            });
    QComboBox *combo = m_combo;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo brings a completer over its own items, which are only part of the list
    // here. It is removed, and the searching one is set on the line edit.
    combo->setCompleter(nullptr);
    combo->lineEdit()->setCompleter(m_completer);
    combo->lineEdit()->installEventFilter(this);
    combo->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText(), so texts set by the code
    // start no query.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, &ComboSearch::offer);
}

ComboSearch *ComboSearch::of(const QComboBox *combo)
{
    return combo ? combo->findChild<ComboSearch *>(QStringLiteral("comboSearch"), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ComboSearch::isSearched(const QComboBox *combo)
{
    return of(combo) != nullptr;
}

bool ComboSearch::fill(QComboBox *combo, Connection *connection, Source source, const QVariant &keep)
{
    return fillAs(combo, connection, std::move(source), keep, false);
}

bool ComboSearch::suggest(QComboBox *combo, Connection *connection, Source source)
{
    // Suggestions go with free text, so a combo that cannot be typed into is refused.
    if (!combo || !combo->isEditable())
        return false;
    if (source.keyColumn.isEmpty())
        source.keyColumn = source.listColumn;
    return fillAs(combo, connection, std::move(source), QVariant(), true);
}

bool ComboSearch::fillAs(QComboBox *combo, Connection *connection, Source source, const QVariant &keep, bool suggesting)
{
    if (!combo || !connection)
        return false;
    // Clearing the combo and setting its index would lose the text in the box, so it is kept here
    // and put back at the end.
    const QString typed = suggesting ? combo->currentText() : QString();
    // The combo as the screen made it, before an earlier fill searched it.
    bool ownEditable = combo->isEditable();
    // A combo filled before is first put back as it was, since the new result may be short enough
    // to need no search.
    if (ComboSearch *old = of(combo)) {
        // The property is set when the search made the combo editable; without it the combo was
        // editable already.
        ownEditable = !combo->property("comboSearchMadeEditable").toBool();
        combo->setProperty("comboSearchMadeEditable", QVariant());
        combo->removeEventFilter(old);
        if (QLineEdit *e = combo->lineEdit()) {
            e->removeEventFilter(old);
            e->setCompleter(nullptr);
        }
        delete old;
        if (!ownEditable) {
            combo->setEditable(false);
        } else if (combo->lineEdit()) {
            // Gives a combo that was editable on its own a plain inline completion over its items
            // again, in place of the removed one.
            auto *plain = new QCompleter(combo->model(), combo->lineEdit());
            plain->setCaseSensitivity(Qt::CaseInsensitive);
            plain->setCompletionMode(QCompleter::InlineCompletion);
            combo->setCompleter(plain);
        }
    }
    // Held here until it is known whether the search is needed; each early return deletes it.
    auto search = std::unique_ptr<ComboSearch>(new ComboSearch(combo, connection, std::move(source)));
    search->m_suggesting = suggesting;
    // One row beyond the limit tells a full list from a longer one: 500 rows are loaded whole, 501
    // start the search.
    db::RecordSet rows = search->read(QString(), {}, kWholeListLimit + 1);
    // A suggestion list's one column is its key and its text.
    const int firstList = suggesting ? 0 : 1;
    // A column named by the source is looked up; otherwise the key is column 0 and the text column
    // 1.
    const int list = search->m_source.listColumn.isEmpty() ? firstList : rows.columnIndex(search->m_source.listColumn);
    const int key =
        search->m_source.keyColumn.isEmpty() ? (suggesting ? list : 0) : rows.columnIndex(search->m_source.keyColumn);
    // Checked before the combo is cleared, so a query without the needed columns leaves the items
    // in place.
    if (key < 0 || list < 0 || key >= rows.columnCount() || list >= rows.columnCount())
        return false;
    search->m_keyColumn = rows.columns().at(key);
    search->m_listColumn = rows.columns().at(list);
    // The type comes from the first value that is not null; lookUp() needs it to recognise
    // whole-number lists.
    for (int r = 0; r < rows.rowCount() && !search->m_listType.isValid(); ++r) {
        const QVariant v = rows.value(r, list);
        if (!v.isNull())
            search->m_listType = v.metaType();
    }
    // Clearing and adding would report passing changes of the current index. Signals are let
    // through again before the final index is set.
    QSignalBlocker quiet(combo);
    combo->clear();
    if (search->m_source.blankFirst)
        combo->addItem(QString(), QVariant());
    if (rows.rowCount() > kWholeListLimit) {
        for (const QString &c : rows.columns()) {
            if (isCodeColumn(c)) {
                search->m_codeColumn = c;
                break;
            }
        }
        if (!ownEditable)
            combo->setProperty("comboSearchMadeEditable", true);
        search->startSearching();
    }
    // A small list whole, a big one's first rows as the list the arrow opens.
    const bool searched = rows.rowCount() > kWholeListLimit;
    const int shown = std::min(rows.rowCount(), searched ? int(kOffered) : kWholeListLimit);
    // A searching helper is released to its parent, the combo. Otherwise the unique_ptr keeps it
    // and deletes it on return.
    ComboSearch *kept = searched ? search.release() : search.get();
    for (int r = 0; r < shown; ++r)
        kept->itemOf(rows, r, searched);
    quiet.unblock();
    int found = -1;
    if (!isEmptyValue(keep)) {
        // A searched combo may not hold the kept value yet, so indexOfValue() may fetch its row. A
        // whole list has all there is and needs no query.
        if (searched) {
            found = indexOfValue(combo, keep);
        } else {
            for (int i = 0; i < combo->count() && found < 0; ++i)
                found = sameValue(combo->itemData(i), keep) ? i : -1;
        }
    }
    // With nothing found, the blank row is chosen if there is one, or else no row.
    if (found < 0 && kept->m_source.blankFirst)
        found = 0;
    combo->setCurrentIndex(found);
    if (suggesting)
        combo->setEditText(typed);
    return true;
}

int ComboSearch::itemOf(const db::RecordSet &rows, int row, bool once)
{
    const QVariant raw = rows.value(row, m_keyColumn);
    // Keys are converted before they are compared or stored, so itemData() always holds the
    // converted form.
    const QVariant data = m_source.keyOf ? m_source.keyOf(raw) : raw;
    // Rows reach a searched combo several times, through offers and lookups; `once` reuses the
    // item with the same key. A whole list is added as read, repeated keys included.
    if (once) {
        for (int i = 0; i < m_combo->count(); ++i)
            if (sameValue(m_combo->itemData(i), data))
                return i;
    }
    const QVariant shown = rows.value(row, m_listColumn);
    m_combo->addItem(m_source.textOf ? m_source.textOf(shown) : shown.toString(), data);
    return m_combo->count() - 1;
}

// The item of the source's first row whose `column` equals `value`, added
// when missing; -1 when the source has none.
int ComboSearch::lookUp(const QString &column, const QVariant &value)
{
    QVariant sought = value;
    // A list of whole numbers holds no row named by a text that is none (and
    // PostgreSQL refuses to compare one with it): such a text is sought as
    // the number it writes, Persian digits taken as theirs.
    if (column == m_listColumn && value.metaType().id() == QMetaType::QString
        && valueKindOf(m_listColumn, m_listType) == ValueKind::Integer) {
        bool ok = false;
        const qint64 number = NumberFormat::latinDigits(value.toString().trimmed()).toLongLong(&ok);
        // Within the column's own width (a number too wide is refused too).
        const int bits = 8 * std::clamp(int(m_listType.sizeOf()), 1, 8);
        // For 8 bytes the shift would reach the sign bit of qint64, so the limit is taken
        // directly.
        const qint64 widest = bits >= 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1;
        // The negative side reaches one further: with 16 bits, -32768 passes and -32769 does not.
        if (!ok || number > widest || number < -widest - 1)
            return -1;
        sought = number;
    }
    try {
        // The value is bound as a parameter; the column name goes into the text, so it must come
        // from the result's own columns.
        const db::RecordSet rows = read(QStringLiteral("q.") + column + QStringLiteral(" = ?"), {sought}, 1);
        if (rows.isEmpty())
            return -1;
        const QSignalBlocker quiet(m_combo);
        return itemOf(rows, 0, true);
    } catch (const db::DbError &) {
        // A failed query counts as not found, so callers need not handle database errors.
        return -1;
    }
}

int ComboSearch::indexOfValue(QComboBox *combo, const QVariant &value)
{
    if (!combo || isEmptyValue(value))
        return -1;
    // Items already present are compared first. Only a miss on a searched combo costs a query,
    // which may then add an item.
    for (int i = 0; i < combo->count(); ++i)
        if (sameValue(combo->itemData(i), value))
            return i;
    ComboSearch *search = of(combo);
    return search ? search->lookUp(search->m_keyColumn, value) : -1;
}

int ComboSearch::indexOfText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return -1;
    // The whole text must match, in the same case. The source is asked only for a text that is not
    // blank.
    const int i = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ComboSearch *search = of(combo);
    if (i >= 0 || !search || text.trimmed().isEmpty())
        return i;
    return search->lookUp(search->m_listColumn, text);
}

void ComboSearch::offer(const QString &typed)
{
    QString where;
    QVariantList params;
    if (!typed.trimmed().isEmpty()) {
        const db::Engine engine = m_connection ? m_connection->db().engine() : db::Engine::SQLite;
        const QString pattern = containsPattern(typed);
        QStringList parts;
        // The column is folded in SQL as containsPattern() folds the typed text, so both sides
        // compare alike.
        parts << persian::searchableSql(QStringLiteral("q.") + m_listColumn, engine)
                + QStringLiteral(" LIKE ? ESCAPE '\\'");
        params << pattern;
        if (!m_codeColumn.isEmpty()) {
            // Cast to text because LIKE needs it and a code column may hold numbers.
            parts << persian::searchableSql(
                         QStringLiteral("CAST(q.") + m_codeColumn + QStringLiteral(" AS VARCHAR(60))"), engine)
                    + QStringLiteral(" LIKE ? ESCAPE '\\'");
            params << pattern;
        }
        where = parts.join(QLatin1String(" OR "));
    }
    try {
        // With nothing typed the condition is empty, and the first rows of the source are offered.
        m_offered = read(where, params, kOffered);
    } catch (const db::DbError &) {
        // Emptied on an error, so that choose() cannot pick from the rows of an earlier text.
        m_offered = db::RecordSet();
    }
    m_offers->clear();
    for (int r = 0; r < m_offered.rowCount(); ++r) {
        const QVariant shown = m_offered.value(r, m_listColumn);
        auto *item = new QStandardItem(m_source.textOf ? m_source.textOf(shown) : shown.toString());
        item->setData(r, kRowRole);
        item->setEditable(false);
        m_offers->appendRow(item);
    }
    if (m_offered.isEmpty())
        m_completer->popup()->hide();
}

void ComboSearch::choose(int completionRow)
{
    const QModelIndex index = m_offers->index(completionRow, 0);
    if (!index.isValid())
        return;
    const int row = index.data(kRowRole).toInt();
    // The row number is only good for the rows now in m_offered, hence the check.
    if (row < 0 || row >= m_offered.rowCount())
        return;
    m_completer->popup()->hide();
    int i;
    {
        const QSignalBlocker quiet(m_combo);
        // Adds the row if the combo lacks it, silently; the change is reported by
        // setCurrentIndex() after the block.
        i = itemOf(m_offered, row, true);
    }
    // This reports nothing when the row is already current and never sends the activated signals,
    // so those are emitted by hand.
    m_combo->setCurrentIndex(i);
    // A pick from the offers is a pick from the list.
    emit m_combo->activated(i);
    emit m_combo->textActivated(m_combo->itemText(i));
}

// F4 and Alt+Down: the combo's own list holds the rows offered for the text
// typed (the first rows when none is), the current one kept, and opens.
void ComboSearch::openList()
{
    QLineEdit *e = m_combo->lineEdit();
    const int current = m_combo->currentIndex();
    // Text equal to the current item's text is not a search: the list then opens with the first
    // rows instead of that one match.
    const bool typed = e && !(current >= 0 && e->text() == m_combo->itemText(current));
    const QString text = typed ? e->text() : QString();
    offer(text);
    // offer() serves the completer, whose popup must not stay open beside the combo's own list.
    m_completer->popup()->hide();
    {
        const QSignalBlocker quiet(m_combo);
        // Read before clear(), which removes the item.
        const QVariant currentData = current >= 0 ? m_combo->itemData(current) : QVariant();
        const QString currentText = current >= 0 ? m_combo->itemText(current) : QString();
        m_combo->clear();
        if (m_source.blankFirst)
            m_combo->addItem(QString(), QVariant());
        for (int r = 0; r < m_offered.rowCount(); ++r)
            itemOf(m_offered, r, true);
        int keep = -1;
        if (current >= 0) {
            for (int i = 0; i < m_combo->count() && keep < 0; ++i)
                keep = sameValue(m_combo->itemData(i), currentData) ? i : -1;
            // A current row that is not among the offers is added at the end, so opening the list
            // does not lose the choice.
            if (keep < 0) {
                m_combo->addItem(currentText, currentData);
                keep = m_combo->count() - 1;
            }
        }
        m_combo->setCurrentIndex(keep);
        // Changing the index replaced the text in the box, so what was typed is put back.
        if (e)
            e->setText(text.isEmpty() && keep >= 0 ? m_combo->itemText(keep) : text);
    }
    m_combo->showPopup();
}

// The box left with a text that is not the chosen row's: the row named so
// exactly, or else the chosen row's text again.
bool ComboSearch::leave()
{
    QLineEdit *e = m_combo->lineEdit();
    if (!e)
        return false;
    const int current = m_combo->currentIndex();
    if (current >= 0 && e->text() == m_combo->itemText(current))
        return false;
    // May query the source and append an item; appending leaves `current` pointing at the same
    // row.
    const int named = indexOfText(m_combo, e->text());
    if (named >= 0 && named != current) {
        m_combo->setCurrentIndex(named);
        emit m_combo->activated(named);
        emit m_combo->textActivated(m_combo->itemText(named));
        return true;
    }
    // With a blank row first, an emptied box means that row, at index 0.
    if (e->text().trimmed().isEmpty() && m_source.blankFirst) {
        if (current != 0) {
            m_combo->setCurrentIndex(0);
            emit m_combo->activated(0);
            emit m_combo->textActivated(QString());
        }
        return true;
    }
    if (e->text().trimmed().isEmpty() && current >= 0)
        return false; // emptied: the screen decides what an empty box means
    e->setText(current >= 0 ? m_combo->itemText(current) : QString());
    return false;
}

bool ComboSearch::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *popup = m_completer->popup();
    if (event->type() == QEvent::ShortcutOverride && watched == m_combo) {
        // F4 and Alt+Down open the list here, before any shortcut of the window.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F4
            || ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)
                && key->modifiers().testFlag(Qt::AltModifier))) {
            // Accepting the override makes Qt send the key on as an ordinary key press, which
            // opens the list further down.
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == popup && enter && popup->isVisible()) {
            // Enter takes the row marked, or the first one offered; in a
            // free-text box, the row marked only, and Enter then goes on to
            // the box, as when nothing is offered.
            const QModelIndex marked = popup->currentIndex();
            const auto *proxy = qobject_cast<const QAbstractProxyModel *>(marked.model());
            // With no row marked this is 0, the first offer; only the branch that is not
            // suggesting uses it that way.
            const int row = marked.isValid() ? (proxy ? proxy->mapToSource(marked) : marked).row() : 0;
            if (!m_suggesting) {
                choose(row);
                return true;
            }
            if (marked.isValid())
                choose(row);
            // Hidden before the key is sent on. The new event goes to the line edit, so this
            // filter does not take it for the popup's Enter again.
            popup->hide();
            if (QLineEdit *e = m_combo->lineEdit()) {
                QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(e, &again);
            }
            return true;
        }
        const bool opens = key->key() == Qt::Key_F4
            || ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && key->modifiers().testFlag(Qt::AltModifier));
        if (watched != popup && opens) {
            openList();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_combo) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to a popup or to another window does not mean the box was left, so the typed
        // text stays.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            popup->hide();
            // In a free-text box any text may stand, so it is not settled against the list.
            if (!m_suggesting)
                leave();
        }
    }
    return QObject::eventFilter(watched, event);
}

db::RecordSet ComboSearch::read(const QString &where, const QVariantList &params, int limit) const
{
    if (!m_connection)
        return {};
    // Wrapping the query as q lets conditions name its result columns, whatever joins or
    // conditions it has inside.
    QString sql = QStringLiteral("SELECT * FROM (") + subSelect(m_source.sql) + QStringLiteral(") q");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    // The source's parameters come first because its placeholders stand before those of the added
    // condition.
    return m_connection->db().query(sql, m_source.params + params);
}

} // namespace rowkit
