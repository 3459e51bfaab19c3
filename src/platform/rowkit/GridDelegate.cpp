/*
 * Draws and edits the grid's data cells. For painting, the model's value, per-cell overrides and
 * column settings are turned into a text and a style option, and a number that does not fit is
 * replaced as a whole. For editing, an editor is chosen by column, filled from the model and
 * written back to it. Two lookups keyed by editor record the widgets borrowed from the view, so
 * filling, writing and closing treat those differently from editors made here. Opening an editor
 * must therefore come before the other editing steps.
 */
#include "platform/rowkit/GridPrivate.h"

#include "platform/rowkit/ComboSearch.h"
#include "db/Decimal.h"
#include "db/Key.h"
#include "db/NumberFormat.h"
#include "platform/rowkit/RowModel.h"
#include "platform/rowkit/Values.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace rowkit {

namespace {

// Splits the alignment number into a horizontal part (a / 3) and a vertical part (a % 3): 5 gives
// 1 and 2, so centred and bottom. AlignAbsolute keeps left and right from being mirrored by the
// right-to-left layout. alGeneral (9) would come out as right and top here, so the caller handles
// it, and negative values, before calling.
Qt::Alignment toQt(int a)
{
    Qt::Alignment h, v;
    switch (a / 3) {
    case 0: h = Qt::AlignLeft | Qt::AlignAbsolute; break;
    case 1: h = Qt::AlignHCenter; break;
    default: h = Qt::AlignRight | Qt::AlignAbsolute; break;
    }
    switch (a % 3) {
    case 0: v = Qt::AlignTop; break;
    case 1: v = Qt::AlignVCenter; break;
    default: v = Qt::AlignBottom; break;
    }
    return h | v;
}

// The cell editor of a pick column: the text and a "..." button.
class PickEditor : public QWidget {
public:
    explicit PickEditor(QWidget *parent) : QWidget(parent)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setFrame(false);
        button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        l->addWidget(edit);
        l->addWidget(button);
        // Focus given to the editor as a whole lands in the text field, so typing works as soon as
        // the cell opens.
        setFocusProxy(edit);
    }
    QLineEdit *edit;
    QToolButton *button;
};

} // namespace

namespace {

// A number in a column's picture, always with its integer digit: a grid
// shows 0 as "0" and a half as "0.5" where a print leaves the place empty.
QString gridNumber(Decimal value, QStringView picture)
{
    // The zero goes in at the end of the integer part, just before the point or at the end of the
    // picture: "#,#" becomes "#,#0" and "#,#.####" becomes "#,#0.####". A picture such as "0.00"
    // already has its integer digit and is left as it is.
    QString p = picture.toString();
    const qsizetype point = p.indexOf(u'.');
    const qsizetype integerEnd = point < 0 ? p.size() : point;
    if (!p.left(integerEnd).contains(u'0'))
        p.insert(integerEnd, u'0');
    return NumberFormat::format(value, p);
}

bool isWholeNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

} // namespace

// Resolves a cell's text in order: rejected typing, then a text set on the cell, then the model's
// value. `numeric` may be null; it becomes true just for text formatted here as a number, which
// the delegate then draws left to right and never cuts. The first two sources leave it false even
// if they look like numbers.
QString cellDisplayText(const Grid::Private &d, const QModelIndex &index, bool *numeric)
{
    const int row = index.row(), col = index.column();
    if (numeric)
        *numeric = false;
    const auto errorIt = d.errors.constFind(cellKey(row, col));
    if (errorIt != d.errors.cend())
        return *errorIt;
    const auto textIt = d.texts.constFind(cellKey(row, col));
    if (textIt != d.texts.cend())
        return *textIt;
    const QString shown = index.data(Qt::DisplayRole).toString();
    const QVariant value = index.data(RowModel::ValueRole);
    const QString format = d.columns.value(col).format;
    // Text (codes, numbers kept as text, the cells of the grid's own table)
    // shows as it is, unless its column has a number picture.
    if (value.metaType() == QMetaType::fromType<QString>()) {
        if (format.isEmpty())
            return shown;
        // Surrounding blanks are ignored for parsing, but text that does not parse is returned
        // exactly as the model shows it, so a stray word in a column with a picture stays
        // readable.
        const std::optional<Decimal> number = NumberFormat::parseUserNumber(value.toString().trimmed());
        if (!number)
            return shown;
        if (numeric)
            *numeric = true;
        return gridNumber(*number, format);
    }
    // A date, an option's caption or a check box shows what its column makes
    // of the value; a key is a code.
    if (const auto *rows = qobject_cast<const RowModel *>(index.model());
        rows && col < rows->columnDefs().size() && rows->columnDefs().at(col).display != RowModel::ColumnDef::Plain)
        return shown;
    if (value.metaType() == QMetaType::fromType<Key>()) {
        // A pick cell ("...") over a record's key shows no key: the columns
        // beside it show what was picked.
        if (d.columns.value(col).comboList == QLatin1String("..."))
            return {};
        return shown;
    }
    const std::optional<Decimal> number = toDecimal(value);
    if (!number)
        return shown;
    if (numeric)
        *numeric = true;
    // Tested before the whole-number case, so a picture also applies to integers: with "#,#" an
    // integer 1234 is grouped, while without a picture it stays "1234".
    if (!format.isEmpty())
        return gridNumber(*number, format);
    // Whole-number columns hold numbers, codes and flags: shown plain.
    // Amounts, quantities and rates are grouped, with their significant
    // decimals.
    if (isWholeNumber(value))
        return shown;
    return gridNumber(*number, u"#,#.####");
}

// Keeps a pointer to the grid and reads its settings anew for each cell, so a changed colour,
// picture or alignment needs a repaint and no update here.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        Grid::Private *d = m_grid->d.get();
        const int row = index.row(), col = index.column();
        bool numeric = false;
        // Check box cells keep the text the base class gave them; the other cells get the grid's
        // own text.
        if (!(index.flags() & Qt::ItemIsUserCheckable) && !index.data(Qt::CheckStateRole).isValid())
            option->text = cellDisplayText(*d, index, &numeric);
        const ColumnSettings cs = d->columns.value(col);
        int alignment = cs.alignment;
        // Looked up once and used twice: here for alignment, where a cell's setting replaces its
        // column's, and below for colours and font. A negative alignment means none was set.
        const auto st = d->styles.constFind(cellKey(row, col));
        if (st != d->styles.cend() && st->alignment >= 0)
            alignment = st->alignment;
        if (alignment >= 0 && alignment != alGeneral)
            option->displayAlignment = toQt(alignment);
        else
            option->displayAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
        // A number reads left to right inside the right-to-left grid: "-0.5"
        // and "1,234.5" keep their sign and point where they belong.
        if (numeric)
            option->direction = Qt::LeftToRight;
        if (col < d->frozenCols && d->frozenColor.isValid())
            option->backgroundBrush = d->frozenColor;
        // Each later assignment of the background replaces an earlier one, so a row rule's colour
        // covers the frozen columns' colour. Reordering these steps changes which colour wins.
        if (const QColor rule = m_grid->RowRuleColor(row); rule.isValid())
            option->backgroundBrush = rule;
        if (d->errors.contains(cellKey(row, col)))
            option->backgroundBrush = QColor(255, 205, 205);
        if (cs.back.isValid())
            option->backgroundBrush = cs.back;
        if (cs.fore.isValid()) {
            option->palette.setColor(QPalette::Text, cs.fore);
            // The highlighted text colour is set as well, so the cell keeps its colour while
            // selected.
            option->palette.setColor(QPalette::HighlightedText, cs.fore);
        }
        // Applied after the column's settings so that the cell's own win. Unset parts are skipped,
        // leaving what the column or the base class chose.
        if (st != d->styles.cend()) {
            if (st->back.isValid())
                option->backgroundBrush = st->back;
            if (st->fore.isValid()) {
                option->palette.setColor(QPalette::Text, st->fore);
                option->palette.setColor(QPalette::HighlightedText, st->fore);
            }
            if (!st->fontName.isEmpty())
                option->font.setFamily(st->fontName);
            if (st->fontSize > 0)
                option->font.setPointSize(st->fontSize);
            // Three states: negative leaves the font as it is, 0 turns bold off and a positive
            // value turns it on. Italic and underline work the same way.
            if (st->bold >= 0)
                option->font.setBold(st->bold);
            if (st->italic >= 0)
                option->font.setItalic(st->italic);
            if (st->underline >= 0)
                option->font.setUnderline(st->underline);
        }
    }

    // A number is shown whole or not at all: one its cell's part in sight
    // cannot hold (a column too narrow, a column cut at the grid's edge)
    // shows "…", never some of its digits.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        bool numeric = false;
        // The style option has no place for the numeric flag, so the text is worked out a second
        // time just to learn it.
        if (!opt.text.isEmpty() && !(index.flags() & Qt::ItemIsUserCheckable))
            cellDisplayText(*m_grid->d, index, &numeric);
        if (numeric) {
            // The part in sight is the cell cut to the viewport: a cell 100 pixels wide with 30
            // scrolled out leaves 70. With a margin of 3, a number 66 wide needs 72 and is
            // replaced, though the full cell could hold it.
            QRect seen = opt.rect;
            if (auto *view = qobject_cast<const QAbstractItemView *>(widget))
                seen &= view->viewport()->rect();
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            if (QFontMetrics(opt.font).horizontalAdvance(opt.text) + 2 * margin > seen.width())
                opt.text = QStringLiteral("…");
        }
        // Drawn through the style directly, because the base class's paint would call
        // initStyleOption again and put the full number back.
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

    // The single entry for new editors, borrowed ones included: the grid's record of the open
    // editor is set before prepareEditor runs, so that callback can already rely on it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = makeEditor(parent, option, index);
        m_grid->d->editor = w;
        if (w && m_grid->prepareEditor)
            m_grid->prepareEditor(w, index.column());
        return w;
    }

    // Tries the view's own editor first, then the pick button, then a fixed list, and last the
    // editor Qt makes for the value's type. The "..." test must precede the list test, or the dots
    // would become a list entry.
    QWidget *makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const int col = index.column();
        if (m_grid->persistentEditor) {
            if (QWidget *w = m_grid->persistentEditor(col)) {
                // The old parent must be noted before setParent replaces it; destroyEditor gives
                // the widget back to it.
                m_home.insert(w, w->parentWidget());
                w->setParent(parent);
                if (auto *combo = qobject_cast<QComboBox *>(w)) {
                    auto *self = const_cast<GridDelegate *>(this);
                    // `activated` fires when the user picks an entry, not when code sets the
                    // index, so a pick is written to the model at once while filling the editor
                    // writes nothing. The link is kept so it can be cut when the combo is
                    // returned.
                    m_links.insert(w, QObject::connect(combo, &QComboBox::activated, self, [self, w]() {
                                       emit self->commitData(w);
                                   }));
                }
                // Changing a widget's parent hides it.
                w->show();
                return w;
            }
        }
        const ColumnSettings cs = m_grid->d->columns.value(col);
        if (cs.comboList == QLatin1String("...")) {
            auto *e = new PickEditor(parent);
            Grid *grid = m_grid;
            // Grid numbers are worked out when the editor opens, since the signal carries grid
            // rows and columns while the index holds model ones: with one fixed row and column,
            // model cell (0, 2) is reported as (1, 3).
            const int row = m_grid->gridRowOf(index.row()), gcol = m_grid->gridColOf(col);
            // Told once the click is over: the pick it starts (a window of
            // its own, a value set) may close this editor, button and all,
            // which must not happen under the button's own hands.
            QObject::connect(
                e->button, &QToolButton::clicked, grid, [grid, row, gcol]() { emit grid->PickButtonClick(row, gcol); },
                Qt::QueuedConnection);
            return e;
        }
        if (!cs.comboList.isEmpty()) {
            auto *combo = new QComboBox(parent);
            combo->addItems(cs.comboList.split(u'|'));
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    // A borrowed editor belongs to the view and is handed back hidden; the base class would delete
    // it.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        const auto it = m_home.find(editor);
        if (it != m_home.end()) {
            // Without this, each further borrowing would add another link and one pick would be
            // committed several times. For a borrowed widget that is not a combo, take() yields an
            // empty connection and nothing happens.
            QObject::disconnect(m_links.take(editor));
            editor->hide();
            editor->setParent(it.value());
            m_home.erase(it);
            return;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // A cell left with a text that is not a value is edited from that text.
        const auto error = m_grid->d->errors.constFind(cellKey(index.row(), index.column()));
        // Applies to plain line editors; other kinds fall through and are filled from the model.
        if (error != m_grid->d->errors.cend()) {
            if (auto *e = qobject_cast<QLineEdit *>(editor)) {
                e->setText(*error);
                return;
            }
        }
        if (m_home.contains(editor)) {
            if (auto *combo = qobject_cast<QComboBox *>(editor)) {
                // Filling the combo must not look like a choice to whatever the view has connected
                // to its signals.
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(ComboSearch::indexOfValue(combo, index.data(RowModel::EditValueRole)));
                return;
            }
        }
        // PickEditor has no Q_OBJECT macro, so qobject_cast cannot be used for it.
        if (auto *pick = dynamic_cast<PickEditor *>(editor)) {
            pick->edit->setText(index.data(Qt::EditRole).toString());
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Borrowed combos must be caught before the general combo case below: they store the data
        // behind the entry, while a fixed list stores its caption. With no entry selected, an
        // empty value is written.
        if (m_home.contains(editor)) {
            if (auto *combo = qobject_cast<QComboBox *>(editor)) {
                model->setData(index, combo->currentIndex() >= 0 ? combo->currentData() : QVariant(), Qt::EditRole);
                return;
            }
        }
        if (auto *pick = dynamic_cast<PickEditor *>(editor)) {
            model->setData(index, pick->edit->text(), Qt::EditRole);
            return;
        }
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    Grid *m_grid;
    // Being in this table is what marks an editor as borrowed. The parent is held weakly: if it is
    // destroyed during the edit, the pointer turns null and the editor is returned without a
    // parent. Mutable because Qt's editor functions are const.
    mutable QHash<QWidget *, QPointer<QWidget>> m_home;
    mutable QHash<QWidget *, QMetaObject::Connection> m_links;
};

// The grid becomes the delegate's parent and so deletes it.
QStyledItemDelegate *makeGridDelegate(Grid *grid)
{
    return new GridDelegate(grid);
}

// Lets code outside this unit, where GridDelegate is not visible, get the same style a cell is
// painted with. For a delegate of another type the option is left untouched.
void initCellOption(QAbstractItemDelegate *delegate, QStyleOptionViewItem *option, const QModelIndex &index)
{
    if (auto *own = dynamic_cast<GridDelegate *>(delegate))
        own->initStyleOption(option, index);
}

} // namespace rowkit
