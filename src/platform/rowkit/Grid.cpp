#include "platform/rowkit/Grid.h"

#include "db/Decimal.h"
#include "db/NumberFormat.h"
#include "platform/rowkit/RowModel.h"
#include "platform/rowkit/Values.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace rowkit {

namespace {

constexpr int TwipsPerPixel = 15;

// The grid's own table, for screens that fill a grid themselves.
class GridTable : public QAbstractTableModel {
public:
    explicit GridTable(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_cells.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == RowModel::ValueRole)
            return m_cells.at(i.row()).value(i.column());
        if (role == Qt::CheckStateRole && checkColumns.contains(i.column())) {
            const QString t = m_cells.at(i.row()).value(i.column()).toString();
            return (!t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
                       ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    }

    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (!i.isValid())
            return false;
        if (role == Qt::CheckStateRole)
            m_cells[i.row()][i.column()] = v.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        else if (role == Qt::EditRole || role == Qt::DisplayRole)
            m_cells[i.row()][i.column()] = v;
        else
            return false;
        emit dataChanged(i, i);
        return true;
    }

    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal) {
            if (role == Qt::DisplayRole)
                return m_captions.value(s);
            if (role == RowModel::KeyRole)
                return m_keys.value(s);
            return {};
        }
        if (role == Qt::DisplayRole)
            return m_rowCaptions.value(s);
        return {};
    }

    bool setHeaderData(int s, Qt::Orientation o, const QVariant &v, int role) override
    {
        if (o == Qt::Horizontal) {
            if (s < 0 || s >= m_cols)
                return false;
            if (role == RowModel::KeyRole)
                m_keys[s] = v.toString();
            else
                m_captions[s] = v.toString();
        } else {
            if (s < 0 || s >= m_cells.size())
                return false;
            m_rowCaptions[s] = v.toString();
        }
        emit headerDataChanged(o, s, s);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable) {
            f |= checkColumns.contains(i.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        }
        return f;
    }

    void resize(int rows, int cols)
    {
        beginResetModel();
        m_cols = std::max(0, cols);
        m_cells.resize(std::max(0, rows));
        for (auto &r : m_cells)
            r.resize(m_cols);
        m_captions.resize(m_cols);
        m_keys.resize(m_cols);
        m_rowCaptions.resize(m_cells.size());
        endResetModel();
    }

    void insertRowAt(int row, const QVariantList &values)
    {
        row = std::clamp(row, 0, int(m_cells.size()));
        beginInsertRows({}, row, row);
        QVariantList r = values;
        r.resize(m_cols);
        m_cells.insert(row, r);
        m_rowCaptions.insert(row, QString());
        endInsertRows();
    }

    void removeRowAt(int row)
    {
        if (row < 0 || row >= m_cells.size())
            return;
        beginRemoveRows({}, row, row);
        m_cells.removeAt(row);
        m_rowCaptions.removeAt(row);
        endRemoveRows();
    }

    void clearCells()
    {
        for (auto &r : m_cells)
            r.fill(QVariant());
        if (!m_cells.isEmpty() && m_cols > 0)
            emit dataChanged(index(0, 0), index(int(m_cells.size()) - 1, m_cols - 1));
    }

    bool editable = false;
    QSet<int> checkColumns;

private:
    int m_cols = 0;
    QList<QVariantList> m_cells;
    QStringList m_captions, m_keys, m_rowCaptions;
};

struct CellStyle {
    QColor back, fore;
    QString fontName;
    int fontSize = 0;
    int bold = -1, italic = -1, underline = -1;
    int alignment = -1;
};

struct ColumnSettings {
    QString format;
    int dataType = 0;
    int alignment = -1;
    QString comboList;
    bool merge = false;
};

quint64 cellKey(int row, int col)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
}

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
        setFocusProxy(edit);
    }
    QLineEdit *edit;
    QToolButton *button;
};

} // namespace

struct Grid::Private {
    GridTable *own = nullptr;
    int fixedRows = 1;
    int fixedCols = 1;
    int frozenCols = 0;
    QString corner;
    QHash<int, ColumnSettings> columns;          // by model column
    QHash<quint64, CellStyle> styles;            // by model row and column
    QHash<quint64, QString> texts;               // shown texts set on a view's cells
    int mergeCells = 0;
    int mergeCompare = 0;
    int allowUserFreezing = 0;
    int allowUserResizing = 0;
    int explorerBar = 0;
    int selectionMode = 0;
    bool allowSelection = true;
    QColor frozenColor;
    int focusRect = 1;
    int autoSizeMode = 0;
    int editable = 0;
    bool tooltips = false;
    bool reverting = false;
    QPointer<QWidget> editor;
    QTimer *mergeTimer = nullptr;
    QMetaObject::Connection modelConnections[4];
};

static Grid::SaveGridHandler &saveGridHandler()
{
    static Grid::SaveGridHandler h;
    return h;
}

// ------------------------------------------------------------------ delegate

class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        Grid::Private *d = m_grid->d.get();
        const int row = index.row(), col = index.column();
        const auto textIt = d->texts.constFind(cellKey(row, col));
        if (textIt != d->texts.cend())
            option->text = *textIt;
        const ColumnSettings cs = d->columns.value(col);
        const QVariant value = index.data(RowModel::ValueRole);
        bool numeric = false;
        std::optional<Decimal> number;
        if (value.metaType() != QMetaType::fromType<QString>() || !d->own)
            number = toDecimal(value);
        else
            number = NumberFormat::parseUserNumber(value.toString());
        numeric = number.has_value() && textIt == d->texts.cend()
               && value.metaType() != QMetaType::fromType<QString>();
        if (!cs.format.isEmpty() && number && textIt == d->texts.cend())
            option->text = NumberFormat::format(*number, cs.format);
        int alignment = cs.alignment;
        const auto st = d->styles.constFind(cellKey(row, col));
        if (st != d->styles.cend() && st->alignment >= 0)
            alignment = st->alignment;
        if (alignment >= 0 && alignment != 9)
            option->displayAlignment = toQt(alignment);
        else
            option->displayAlignment = (numeric ? (Qt::AlignLeft | Qt::AlignAbsolute) : (Qt::AlignRight | Qt::AlignAbsolute))
                                     | Qt::AlignVCenter;
        if (col < d->frozenCols && d->frozenColor.isValid())
            option->backgroundBrush = d->frozenColor;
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
            if (st->bold >= 0)
                option->font.setBold(st->bold);
            if (st->italic >= 0)
                option->font.setItalic(st->italic);
            if (st->underline >= 0)
                option->font.setUnderline(st->underline);
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = makeEditor(parent, option, index);
        m_grid->d->editor = w;
        return w;
    }

    QWidget *makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const int col = index.column();
        if (m_grid->persistentEditor) {
            if (QWidget *w = m_grid->persistentEditor(col)) {
                m_home.insert(w, w->parentWidget());
                w->setParent(parent);
                if (auto *combo = qobject_cast<QComboBox *>(w)) {
                    auto *self = const_cast<GridDelegate *>(this);
                    m_links.insert(w, QObject::connect(combo, &QComboBox::activated, self, [self, w]() {
                        emit self->commitData(w);
                    }));
                }
                w->show();
                return w;
            }
        }
        const ColumnSettings cs = m_grid->d->columns.value(col);
        if (cs.comboList == QLatin1String("...")) {
            auto *e = new PickEditor(parent);
            Grid *grid = m_grid;
            const int row = m_grid->gridRowOf(index.row()), gcol = m_grid->gridColOf(col);
            QObject::connect(e->button, &QToolButton::clicked, grid, [grid, row, gcol]() {
                emit grid->PickButtonClick(row, gcol);
            });
            return e;
        }
        if (!cs.comboList.isEmpty()) {
            auto *combo = new QComboBox(parent);
            combo->addItems(cs.comboList.split(u'|'));
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        const auto it = m_home.find(editor);
        if (it != m_home.end()) {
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
        if (m_home.contains(editor)) {
            if (auto *combo = qobject_cast<QComboBox *>(editor)) {
                const QSignalBlocker block(combo);
                const QVariant v = index.data(RowModel::EditValueRole);
                int found = -1;
                for (int i = 0; i < combo->count(); ++i) {
                    if (sameValue(combo->itemData(i), v)) {
                        found = i;
                        break;
                    }
                }
                combo->setCurrentIndex(found);
                return;
            }
        }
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
    mutable QHash<QWidget *, QPointer<QWidget>> m_home;
    mutable QHash<QWidget *, QMetaObject::Connection> m_links;
};

// ---------------------------------------------------------------------- grid

Grid::Grid(QWidget *parent) : QTableView(parent), d(new Private)
{
    setLayoutDirection(Qt::RightToLeft);
    d->own = new GridTable(this);
    d->mergeTimer = new QTimer(this);
    setModel(d->own);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setMinimumWidth(16);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    d->mergeTimer->setSingleShot(true);
    d->mergeTimer->setInterval(0);
    connect(d->mergeTimer, &QTimer::timeout, this, [this]() {
        clearSpans();
        if (d->mergeCells == 0 || !model())
            return;
        QList<int> cols;
        for (auto it = d->columns.cbegin(); it != d->columns.cend(); ++it) {
            if (it->merge)
                cols << it.key();
        }
        std::sort(cols.begin(), cols.end());
        const int rows = model()->rowCount();
        // starts[r] is true where a run of an earlier merged column begins.
        QList<bool> starts(rows, false);
        for (int c : cols) {
            int runStart = 0;
            QString runText = rows > 0 ? model()->index(0, c).data().toString() : QString();
            QList<bool> mine(rows, false);
            if (rows > 0)
                mine[0] = true;
            for (int r = 1; r <= rows; ++r) {
                const QString t = r < rows ? model()->index(r, c).data().toString() : QString();
                const bool restricted = d->mergeCells >= mcRestrictColumns && r < rows && starts.at(r);
                if (r == rows || t != runText || restricted) {
                    if (r - runStart > 1 && !runText.isEmpty())
                        setSpan(runStart, c, r - runStart, 1);
                    runStart = r;
                    runText = t;
                    if (r < rows)
                        mine[r] = true;
                }
            }
            for (int r = 0; r < rows; ++r)
                starts[r] = starts.at(r) || mine.at(r);
        }
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!(d->explorerBar & ebSort) || !model())
            return;
        QHeaderView *h = horizontalHeader();
        const Qt::SortOrder order = (h->sortIndicatorSection() == section && h->sortIndicatorOrder() == Qt::AscendingOrder)
                                        ? Qt::DescendingOrder : Qt::AscendingOrder;
        h->setSortIndicator(section, order);
        d->styles.clear();
        d->texts.clear();
        model()->sort(section, order);
    });
}

Grid::~Grid() = default;

void Grid::setModel(QAbstractItemModel *m)
{
    if (!m)
        m = d->own;
    for (auto &c : d->modelConnections)
        disconnect(c);
    QTableView::setModel(m);
    d->styles.clear();
    d->texts.clear();
    auto restyle = [this]() {
        d->styles.clear();
        d->texts.clear();
        if (d->mergeCells)
            d->mergeTimer->start();
    };
    auto remerge = [this]() {
        if (d->mergeCells)
            d->mergeTimer->start();
    };
    d->modelConnections[0] = connect(m, &QAbstractItemModel::modelReset, this, restyle);
    d->modelConnections[1] = connect(m, &QAbstractItemModel::rowsInserted, this, remerge);
    d->modelConnections[2] = connect(m, &QAbstractItemModel::layoutChanged, this, remerge);
    d->modelConnections[3] = connect(m, &QAbstractItemModel::dataChanged, this, remerge);
}

void Grid::setSaveGridHandler(SaveGridHandler handler)
{
    saveGridHandler() = std::move(handler);
}

bool Grid::SaveGrid(const QString &fileName, int format)
{
    return saveGridHandler() ? saveGridHandler()(*this, fileName, format) : false;
}

void Grid::fetchAll() const
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    if (auto *rm = qobject_cast<RowModel *>(m)) {
        rm->fetchAll();
        return;
    }
    while (m->canFetchMore({}))
        m->fetchMore({});
}

void Grid::commitEdit()
{
    if (state() == EditingState && d->editor) {
        QWidget *e = d->editor;
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

QWidget *Grid::activeEditor() const
{
    return state() == EditingState ? d->editor.data() : nullptr;
}

void Grid::cancelEdit()
{
    if (state() == EditingState && d->editor)
        closeEditor(d->editor, QAbstractItemDelegate::RevertModelCache);
}

// ---- size and position

int Grid::Rows() const
{
    fetchAll();
    return LoadedRows();
}

int Grid::LoadedRows() const
{
    return d->fixedRows + (model() ? model()->rowCount() : 0);
}

void Grid::SetRows(int rows)
{
    if (model() != d->own)
        return;
    d->own->resize(std::max(0, rows - d->fixedRows), d->own->columnCount());
}

int Grid::Cols() const
{
    return d->fixedCols + (model() ? model()->columnCount() : 0);
}

void Grid::SetCols(int cols)
{
    if (model() != d->own)
        return;
    d->own->resize(d->own->rowCount(), std::max(0, cols - d->fixedCols));
}

int Grid::FixedRows() const { return d->fixedRows; }

void Grid::SetFixedRows(int rows)
{
    d->fixedRows = std::clamp(rows, 0, 1);
    horizontalHeader()->setVisible(d->fixedRows == 1);
}

int Grid::FixedCols() const { return d->fixedCols; }

void Grid::SetFixedCols(int cols)
{
    d->fixedCols = std::clamp(cols, 0, 1);
    verticalHeader()->setVisible(d->fixedCols == 1);
}

int Grid::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? gridRowOf(i.row()) : -1;
}

void Grid::SetRow(int row)
{
    if (!model())
        return;
    const int r = modelRowOf(row);
    while (r >= model()->rowCount() && model()->canFetchMore({}))
        model()->fetchMore({});
    if (r < 0 || r >= model()->rowCount())
        return;
    int c = currentIndex().isValid() ? currentIndex().column() : 0;
    if (isColumnHidden(c)) {
        for (int i = 0; i < model()->columnCount(); ++i) {
            if (!isColumnHidden(i)) {
                c = i;
                break;
            }
        }
    }
    setCurrentIndex(model()->index(r, c));
}

int Grid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? gridColOf(i.column()) : -1;
}

void Grid::SetCol(int col)
{
    if (!model())
        return;
    const int c = modelColOf(col);
    const int r = currentIndex().isValid() ? currentIndex().row() : 0;
    if (c < 0 || c >= model()->columnCount() || r >= model()->rowCount())
        return;
    setCurrentIndex(model()->index(r, c));
}

int Grid::FrozenCols() const { return d->frozenCols; }

void Grid::SetFrozenCols(int cols)
{
    d->frozenCols = std::max(0, cols);
    viewport()->update();
}

// ---- cells

QString Grid::TextMatrix(int row, int col) const
{
    QAbstractItemModel *m = model();
    if (!m)
        return {};
    if (row < d->fixedRows) {
        if (col < d->fixedCols)
            return d->corner;
        return m->headerData(modelColOf(col), Qt::Horizontal).toString();
    }
    const int r = modelRowOf(row);
    while (r >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    if (r < 0 || r >= m->rowCount())
        return {};
    if (col < d->fixedCols)
        return m->headerData(r, Qt::Vertical).toString();
    const int c = modelColOf(col);
    const auto it = d->texts.constFind(cellKey(r, c));
    if (it != d->texts.cend())
        return *it;
    const QModelIndex i = m->index(r, c);
    if (i.flags() & Qt::ItemIsUserCheckable || i.data(Qt::CheckStateRole).isValid())
        return i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return i.data(Qt::DisplayRole).toString();
}

void Grid::SetTextMatrix(int row, int col, const QString &text)
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    if (row < d->fixedRows) {
        if (col < d->fixedCols)
            d->corner = text;
        else
            m->setHeaderData(modelColOf(col), Qt::Horizontal, text, Qt::DisplayRole);
        return;
    }
    const int r = modelRowOf(row);
    if (r < 0 || r >= m->rowCount())
        return;
    if (col < d->fixedCols) {
        m->setHeaderData(r, Qt::Vertical, text, Qt::DisplayRole);
        return;
    }
    const int c = modelColOf(col);
    if (m == d->own) {
        d->own->setData(d->own->index(r, c), text, Qt::EditRole);
    } else {
        d->texts.insert(cellKey(r, c), text);
        viewport()->update();
    }
}

QVariant Grid::ValueMatrix(int row, int col) const
{
    QAbstractItemModel *m = model();
    const int r = modelRowOf(row), c = modelColOf(col);
    if (!m || r < 0 || c < 0 || r >= m->rowCount())
        return {};
    return m->index(r, c).data(RowModel::ValueRole);
}

QVariant Grid::Cell(int property, int row, int col) const
{
    const int r = modelRowOf(row), c = modelColOf(col);
    if (property == cpText)
        return TextMatrix(row, col);
    const CellStyle st = d->styles.value(cellKey(r, c));
    switch (property) {
    case cpAlignment: return st.alignment >= 0 ? st.alignment : ColAlignment(col);
    case cpBackColor: return st.back;
    case cpForeColor: return st.fore;
    case cpFontName: return st.fontName;
    case cpFontSize: return st.fontSize;
    case cpFontBold: return st.bold > 0;
    case cpFontItalic: return st.italic > 0;
    case cpFontUnderline: return st.underline > 0;
    default: return {};
    }
}

void Grid::SetCell(int property, int row1, int col1, int row2, int col2, const QVariant &value)
{
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (row2 < row1)
        std::swap(row1, row2);
    if (col2 < col1)
        std::swap(col1, col2);
    for (int row = std::max(row1, d->fixedRows); row <= row2; ++row) {
        for (int col = std::max(col1, d->fixedCols); col <= col2; ++col) {
            if (property == cpText) {
                SetTextMatrix(row, col, value.toString());
                continue;
            }
            CellStyle &st = d->styles[cellKey(modelRowOf(row), modelColOf(col))];
            switch (property) {
            case cpAlignment: st.alignment = value.toInt(); break;
            case cpBackColor: st.back = value.value<QColor>(); break;
            case cpForeColor: st.fore = value.value<QColor>(); break;
            case cpFontName: st.fontName = value.toString(); break;
            case cpFontSize: st.fontSize = value.toInt(); break;
            case cpFontBold: st.bold = value.toBool() ? 1 : 0; break;
            case cpFontItalic: st.italic = value.toBool() ? 1 : 0; break;
            case cpFontUnderline: st.underline = value.toBool() ? 1 : 0; break;
            default: break;
            }
        }
    }
    viewport()->update();
}

void Grid::ClearCellStyles()
{
    d->styles.clear();
    d->texts.clear();
    viewport()->update();
}

// ---- columns

QString Grid::ColKey(int col) const
{
    if (!model() || col < d->fixedCols)
        return {};
    return model()->headerData(modelColOf(col), Qt::Horizontal, RowModel::KeyRole).toString();
}

void Grid::SetColKey(int col, const QString &key)
{
    if (model() && col >= d->fixedCols)
        model()->setHeaderData(modelColOf(col), Qt::Horizontal, key, RowModel::KeyRole);
}

int Grid::ColIndex(const QString &key) const
{
    if (!model())
        return -1;
    const int n = model()->columnCount();
    for (int c = 0; c < n; ++c) {
        if (model()->headerData(c, Qt::Horizontal, RowModel::KeyRole).toString().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return gridColOf(c);
    }
    return -1;
}

bool Grid::ColHidden(int col) const
{
    if (col < d->fixedCols)
        return !verticalHeader()->isVisible();
    return isColumnHidden(modelColOf(col));
}

void Grid::SetColHidden(int col, bool hidden)
{
    if (col < 0)
        return;
    if (col < d->fixedCols)
        verticalHeader()->setVisible(!hidden);
    else
        setColumnHidden(modelColOf(col), hidden);
}

int Grid::ColWidth(int col) const
{
    if (col < d->fixedCols)
        return verticalHeader()->width() * TwipsPerPixel;
    return columnWidth(modelColOf(col)) * TwipsPerPixel;
}

void Grid::SetColWidth(int col, int width)
{
    if (col < d->fixedCols)
        verticalHeader()->setFixedWidth(std::max(0, width / TwipsPerPixel));
    else
        setColumnWidth(modelColOf(col), std::max(0, width / TwipsPerPixel));
}

QString Grid::ColFormat(int col) const { return d->columns.value(modelColOf(col)).format; }

void Grid::SetColFormat(int col, const QString &format)
{
    d->columns[modelColOf(col)].format = format;
    viewport()->update();
}

int Grid::ColDataType(int col) const { return d->columns.value(modelColOf(col)).dataType; }

void Grid::SetColDataType(int col, int type)
{
    const int c = modelColOf(col);
    d->columns[c].dataType = type;
    if (model() == d->own) {
        if (type == dtBoolean)
            d->own->checkColumns.insert(c);
        else
            d->own->checkColumns.remove(c);
    }
    viewport()->update();
}

int Grid::ColAlignment(int col) const
{
    const int a = d->columns.value(modelColOf(col)).alignment;
    return a < 0 ? alGeneral : a;
}

void Grid::SetColAlignment(int col, int alignment)
{
    d->columns[modelColOf(col)].alignment = alignment;
    viewport()->update();
}

QString Grid::ColComboList(int col) const { return d->columns.value(modelColOf(col)).comboList; }

void Grid::SetColComboList(int col, const QString &list) { d->columns[modelColOf(col)].comboList = list; }

QString Grid::FormatString() const
{
    QStringList parts;
    for (int c = 0; c < Cols(); ++c)
        parts << TextMatrix(0, c);
    return parts.join(u'|');
}

void Grid::SetFormatString(const QString &captions)
{
    QString t = captions;
    t.replace(u'\t', u'|');
    const QStringList parts = t.split(u'|');
    if (model() == d->own && parts.size() > Cols())
        SetCols(int(parts.size()));
    for (int c = 0; c < parts.size() && c < Cols(); ++c) {
        QString caption = parts.at(c);
        int alignment = -1;
        if (caption.startsWith(u'<'))
            alignment = alLeftCenter;
        else if (caption.startsWith(u'^'))
            alignment = alCenterCenter;
        else if (caption.startsWith(u'>'))
            alignment = alRightCenter;
        if (alignment >= 0) {
            caption.remove(0, 1);
            if (c >= d->fixedCols)
                SetColAlignment(c, alignment);
        }
        SetTextMatrix(0, c, caption);
    }
}

int Grid::FindRow(const QString &text, int startRow, int col, bool caseSensitive, bool fullMatch) const
{
    QAbstractItemModel *m = model();
    if (!m)
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int r = modelRowOf(startRow < d->fixedRows ? d->fixedRows : startRow);
    for (;; ++r) {
        if (r >= m->rowCount()) {
            if (!m->canFetchMore({}))
                return -1;
            m->fetchMore({});
            if (r >= m->rowCount())
                return -1;
        }
        const int first = col >= d->fixedCols ? col : Cols() - 1;
        const int last = col >= d->fixedCols ? col : d->fixedCols;
        for (int c = first; c >= last; --c) {
            if (col < d->fixedCols && ColHidden(c))
                continue;
            const QString t = TextMatrix(gridRowOf(r), c);
            if (fullMatch ? t.compare(text, cs) == 0 : t.contains(text, cs))
                return gridRowOf(r);
        }
    }
}

// ---- look and behaviour

bool Grid::MergeCol(int col) const { return d->columns.value(modelColOf(col)).merge; }

void Grid::SetMergeCol(int col, bool merge)
{
    d->columns[modelColOf(col)].merge = merge;
    d->mergeTimer->start();
}

int Grid::MergeCells() const { return d->mergeCells; }

void Grid::SetMergeCells(int mode)
{
    d->mergeCells = mode;
    d->mergeTimer->start();
}

int Grid::MergeCompare() const { return d->mergeCompare; }
void Grid::SetMergeCompare(int mode) { d->mergeCompare = mode; }
bool Grid::WordWrap() const { return wordWrap(); }

void Grid::SetWordWrap(bool wrap)
{
    setWordWrap(wrap);
    setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
}

int Grid::RowHeight(int row) const
{
    if (row < d->fixedRows)
        return horizontalHeader()->height() * TwipsPerPixel;
    return rowHeight(modelRowOf(row)) * TwipsPerPixel;
}

void Grid::SetRowHeight(int row, int height)
{
    if (row < d->fixedRows)
        horizontalHeader()->setFixedHeight(std::max(0, height / TwipsPerPixel));
    else
        setRowHeight(modelRowOf(row), std::max(0, height / TwipsPerPixel));
}

bool Grid::RowHidden(int row) const
{
    return row >= d->fixedRows && isRowHidden(modelRowOf(row));
}

void Grid::SetRowHidden(int row, bool hidden)
{
    if (row >= d->fixedRows)
        setRowHidden(modelRowOf(row), hidden);
}

bool Grid::AllowSelection() const { return d->allowSelection; }

void Grid::SetAllowSelection(bool allow)
{
    d->allowSelection = allow;
    setSelectionMode(allow ? ExtendedSelection : SingleSelection);
}

int Grid::AllowUserFreezing() const { return d->allowUserFreezing; }
void Grid::SetAllowUserFreezing(int mode) { d->allowUserFreezing = mode; }
int Grid::AllowUserResizing() const { return d->allowUserResizing; }

void Grid::SetAllowUserResizing(int mode)
{
    d->allowUserResizing = mode;
    horizontalHeader()->setSectionResizeMode((mode & 1) ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode((mode & 2) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int Grid::ExplorerBar() const { return d->explorerBar; }

void Grid::SetExplorerBar(int mode)
{
    d->explorerBar = mode;
    horizontalHeader()->setSectionsMovable(mode & ebMove);
    horizontalHeader()->setSortIndicatorShown(mode & ebSort);
}

int Grid::SelectionMode() const { return d->selectionMode; }

void Grid::SetSelectionMode(int mode)
{
    d->selectionMode = mode;
    switch (mode) {
    case smByRow: setSelectionBehavior(SelectRows); break;
    case smByColumn: setSelectionBehavior(SelectColumns); break;
    case smListBox:
        setSelectionBehavior(SelectRows);
        setSelectionMode(MultiSelection);
        break;
    default: setSelectionBehavior(SelectItems); break;
    }
}

QColor Grid::BackColorFrozen() const { return d->frozenColor; }

void Grid::SetBackColorFrozen(const QColor &color)
{
    d->frozenColor = color;
    viewport()->update();
}

int Grid::FocusRect() const { return d->focusRect; }
void Grid::SetFocusRect(int mode) { d->focusRect = mode; }
int Grid::AutoSizeMode() const { return d->autoSizeMode; }
void Grid::SetAutoSizeMode(int mode) { d->autoSizeMode = mode; }

void Grid::AutoSize(int firstCol, int lastCol)
{
    if (!model())
        return;
    if (lastCol < 0)
        lastCol = Cols() - 1;
    if (d->autoSizeMode == 1) {
        resizeRowsToContents();
        return;
    }
    for (int c = std::max(firstCol, d->fixedCols); c <= lastCol && c < Cols(); ++c) {
        if (!isColumnHidden(modelColOf(c)))
            resizeColumnToContents(modelColOf(c));
    }
}

int Grid::Editable() const { return d->editable; }

void Grid::SetEditable(int mode)
{
    d->editable = mode;
    switch (mode) {
    case edNone: setEditTriggers(NoEditTriggers); break;
    case edKeyboard: setEditTriggers(AnyKeyPressed | EditKeyPressed); break;
    default: setEditTriggers(AnyKeyPressed | EditKeyPressed | DoubleClicked | SelectedClicked); break;
    }
    d->own->editable = mode != edNone;
}

bool Grid::CellTextInTooltip() const { return d->tooltips; }
void Grid::SetCellTextInTooltip(bool on) { d->tooltips = on; }

// ---- own table

void Grid::Clear()
{
    if (model() == d->own)
        d->own->clearCells();
    ClearCellStyles();
}

void Grid::AddItem(const QString &tabSeparated, int row)
{
    if (model() != d->own)
        return;
    const QStringList parts = tabSeparated.split(u'\t');
    QVariantList values;
    // The first part belongs to the fixed column when there is one.
    for (int i = d->fixedCols; i < parts.size(); ++i)
        values << parts.at(i);
    const int r = row < d->fixedRows ? d->own->rowCount() : modelRowOf(row);
    d->own->insertRowAt(r, values);
    if (d->fixedCols > 0 && !parts.isEmpty() && !parts.first().isEmpty())
        d->own->setHeaderData(r, Qt::Vertical, parts.first(), Qt::DisplayRole);
}

void Grid::RemoveItem(int row)
{
    if (model() == d->own)
        d->own->removeRowAt(modelRowOf(row));
}

// ---- events

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && state() != EditingState) {
        const Qt::ItemFlags f = index.flags();
        const bool checkToggle = (f & Qt::ItemIsUserCheckable) && event
                              && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress);
        const bool starts = (f & Qt::ItemIsEditable) && (trigger == AllEditTriggers || (editTriggers() & trigger));
        if (checkToggle || starts) {
            if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
                auto *ke = static_cast<QKeyEvent *>(event);
                if (ke->text().isEmpty() || !ke->text().at(0).isPrint())
                    return QTableView::edit(index, trigger, event);
            }
            bool cancel = false;
            emit PickBeforeEdit(gridRowOf(index.row()), gridColOf(index.column()), cancel);
            if (cancel)
                return false;
            if (editGuard && !editGuard(index.row(), index.column()))
                return false;
        }
    }
    return QTableView::edit(index, trigger, event);
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (d->reverting) {
        QTableView::currentChanged(current, previous);
        return;
    }
    if (previous.isValid() && current.isValid() && current.row() != previous.row() && rowChangeGuard
        && !rowChangeGuard(previous.row(), current.row())) {
        d->reverting = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect
                                                        | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                                             : QItemSelectionModel::NoUpdate));
        d->reverting = false;
        return;
    }
    QTableView::currentChanged(current, previous);
    emit RowColChange(current.isValid() ? gridRowOf(current.row()) : -1,
                      current.isValid() ? gridColOf(current.column()) : -1);
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && state() != EditingState && escapePressed) {
        escapePressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = currentIndex();
    if (i.isValid())
        emit DblClick(gridRowOf(i.row()), gridColOf(i.column()));
}

bool Grid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && d->tooltips) {
        auto *he = static_cast<QHelpEvent *>(event);
        const QModelIndex i = indexAt(he->pos());
        if (i.isValid()) {
            QToolTip::showText(he->globalPos(), TextMatrix(gridRowOf(i.row()), gridColOf(i.column())), viewport());
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

} // namespace rowkit
