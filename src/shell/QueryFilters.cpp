/*
 * Reads and links the filter controls of a report screen. Lists and combo boxes keep a value
 * beside the text they show; the readers return that value, and blank, null or zero-key values
 * count as nothing chosen. The range helpers install an event filter on both boxes of a pair,
 * which acts on focus changes without the screen doing more than the one pairing call.
 */
#include "shell/QueryFilters.h"

#include "db/Key.h"
#include "platform/rowkit/ComboSearch.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>

namespace queryfilters {

namespace {

constexpr int kKeyRole = Qt::UserRole;

// A plain number 0 is not empty, because its text is "0"; only a Key is empty as zero.
bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    // Keys have no text conversion: a key box's value is empty only as zero.
    if (v.metaType() == QMetaType::fromType<Key>())
        return v.value<Key>().isZero();
    return v.toString().trimmed().isEmpty();
}

// The entry the shown text names; -1 when none.
int listedIndex(const QComboBox *combo)
{
    return rowkit::ComboSearch::indexOfText(const_cast<QComboBox *>(combo), combo->currentText());
}

// Gives a box its partner's entry when it gets the focus, by the pairing.
class RangePartner : public QObject {
public:
    // The box is the parent, so the filter object needs no other owner and goes away with the box
    // it watches.
    RangePartner(QComboBox *box, QComboBox *partner, Pairing pairing)
        : QObject(box), m_box(box), m_partner(partner), m_pairing(pairing)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn)
            takePartner();
        return QObject::eventFilter(watched, event);
    }

private:
    void takePartner()
    {
        // Strict judges both boxes by the text shown, Loose by the current entry, even where the
        // text has been changed since.
        const QVariant partner = m_pairing == Pairing::Strict ? listedValue(m_partner) : m_partner->currentData();
        if (isEmptyValue(partner))
            return;
        const bool own = m_pairing == Pairing::Strict ? !isEmptyValue(listedValue(m_box))
                                                      : !isEmptyValue(m_box->currentData());
        if (own)
            return;
        // The value is looked up in this box's own list; if it is not there the box stays as it
        // was.
        const int i = rowkit::ComboSearch::indexOfValue(m_box, partner);
        if (i >= 0)
            m_box->setCurrentIndex(i);
    }

    QComboBox *m_box, *m_partner;
    Pairing m_pairing;
};

// Works the other way round from RangePartner: the box being left pushes its text out, and a
// partner that has text is never overwritten.
class NumberPartner : public QObject {
public:
    NumberPartner(QLineEdit *box, QLineEdit *partner) : QObject(box), m_box(box), m_partner(partner)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box that loses its focus while it is being destroyed is no longer
        // a line edit, and its partner may be gone already: nothing to copy.
        if (event->type() == QEvent::FocusOut && m_partner && qobject_cast<QLineEdit *>(watched) == m_box
            && !m_box->text().trimmed().isEmpty() && m_partner->text().trimmed().isEmpty())
            m_partner->setText(m_box->text());
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_box;
    QPointer<QLineEdit> m_partner;
};

} // namespace

void fillKeyedList(QListWidget *list, const db::RecordSet &rows, const QString &keyColumn, const QString &textColumn)
{
    list->clear();
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    const int key = rows.columnIndex(keyColumn);
    const int text = rows.columnIndex(textColumn);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        auto *item = new QListWidgetItem(rows.value(r, text).toString(), list);
        item->setData(kKeyRole, rows.value(r, key));
    }
}

QVariantList selectedKeys(const QListWidget *list)
{
    QVariantList keys;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            keys << list->item(i)->data(kKeyRole);
    return keys;
}

// With duplicate keys the first entry wins.
int keyIndex(const QComboBox *combo, Key key)
{
    for (int i = 0; i < combo->count(); ++i)
        if (Key::fromVariantOrZero(combo->itemData(i)) == key)
            return i;
    return -1;
}

QVariant listedValue(const QComboBox *combo)
{
    const int i = listedIndex(combo);
    if (i < 0)
        return {};
    const QVariant v = combo->itemData(i);
    return isEmptyValue(v) ? QVariant() : v;
}

void pairRange(QComboBox *from, QComboBox *to, Pairing pairing)
{
    // One filter for each direction, so the user may start with either end of the range.
    new RangePartner(from, to, pairing);
    new RangePartner(to, from, pairing);
}

void pairNumbers(QLineEdit *from, QLineEdit *to)
{
    new NumberPartner(from, to);
    new NumberPartner(to, from);
}

} // namespace queryfilters
