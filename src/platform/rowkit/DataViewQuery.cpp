// The data view's query: planning the SELECT and its columns, loading the rows.

#include "platform/rowkit/DataView.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "platform/rowkit/CommandStyle.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataViewPrivate.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowWriter.h"
#include "platform/rowkit/TableCatalog.h"
#include "platform/rowkit/Viewer.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace rowkit {

namespace {

// Whether `layout` or a layout inside it holds `w`.
bool holds(const QLayout *layout, const QWidget *w)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || holds(item->layout(), w))
            return true;
    }
    return false;
}

bool isWholeSelect(const QString &select)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(select|with)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(select).hasMatch();
}

// "A, B AS C, (x + y) AS D" -> the items and their names.
QList<QPair<QString, QString>> selectItems(const QString &list)
{
    QList<QPair<QString, QString>> out;
    int depth = 0;
    QString current;
    auto flush = [&]() {
        const QString item = current.trimmed();
        current.clear();
        if (item.isEmpty())
            return;
        static const QRegularExpression asRe(QStringLiteral("\\s+as\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression lastName(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
        QString name;
        if (const auto m = asRe.match(item); m.hasMatch())
            name = m.captured(1);
        else if (const auto m2 = lastName.match(item); m2.hasMatch())
            name = m2.captured(1);
        if (!name.isEmpty())
            out << qMakePair(item, name);
    };
    for (QChar c : list) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0)
            flush();
        else
            current += c;
    }
    flush();
    return out;
}

// Names of columns a user has no use for: keys and links (isKeyName), the
// reserve columns (res1f, ...) and the audit stamps.
bool isInternalName(const QString &name)
{
    static const QRegularExpression other(QStringLiteral("^(res\\d+f|[IU]Date)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString n = name.trimmed();
    return isKeyName(n) || other.match(n).hasMatch();
}

// A field neither the screen nor the field dictionary captions, under an
// internal name: its column is headed by nothing rather than by the name.
bool unnamed(const Field *field)
{
    return !field->HasCaption() && isInternalName(field->FieldName());
}

// A record's own key, where the super user sees it, is headed by what
// Field::Caption gives it; other internal columns by nothing.
QString gridCaption(const Field *field)
{
    return !unnamed(field) || field->IsRecordKey() ? field->Caption() : QString();
}

} // namespace

// ===================================================================== Private

CDataView::Private::Private(CDataView *q, Connection *connection) : q(q), connection(connection), fields(q)
{
    model = new RowModel(q);
    panel = new DetailPanel(q);
    deleteQuestion = QStringLiteral("آيا از حذف اين رديف اطمينان داريد؟");
    model->editableCheck = [this](int row, int column) { return editable(row, column); };
    model->editHandler = [this](int row, int column, const QVariant &value) { return gridEdit(row, column, value); };
    model->sortGuard = [this]() { return state == stBrowse; };
    model->errorHandler = [this](const QString &message) { showError(message); };
    // A list left unread too long on a server: read again from its top
    // while the user only browses it (an edit under way keeps its rows).
    model->readAgainHandler = [this] {
        if (state == stBrowse)
            this->q->Refresh();
    };
    // Rows read in before a new row being entered move it down.
    model->rowsInsertedBefore = [this](int first, int count) {
        if (current >= first)
            current += count;
    };
    panel->changed = [this](QWidget *control) { onControlChanged(control); };
    panel->left = [this](QWidget *control) { onControlLeft(control); };
}

TableCatalog &CDataView::Private::catalog()
{
    if (!connection)
        throw db::DbError(QStringLiteral("اتصال به پايگاه داده برقرار نيست"));
    return DatabaseCatalog::of(*connection);
}

void CDataView::Private::showError(const QString &message) const
{
    Prompts::messageBox(message, Prompts::Critical | Prompts::MsgBoxRtlReading, QStringLiteral("خطا"),
                        gridHost ? gridHost->window() : nullptr);
}

void CDataView::Private::invalidate()
{
    planned = false;
    applied = false;
    try {
        plan();
    } catch (const std::exception &e) {
        // Reported again when the view loads.
        qWarning().noquote() << "rowkit:" << e.what();
    }
}

QString CDataView::Private::computeLinkColumn() const
{
    if (!master)
        return {};
    if (!linkColumnOverride.isEmpty())
        return linkColumnOverride;
    const QString masterTable = bare(master->TableName());
    for (const JoinRequest &j : joins) {
        if (!masterTable.isEmpty() && same(bare(j.right), masterTable) && (same(bare(j.left), bare(table))))
            return j.leftColumn;
    }
    const QString masterKey = master->KeyColumn();
    if (masterKey.size() > 2 && masterKey.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)) {
        QString link = masterKey.chopped(2) + QStringLiteral("ID");
        // Spelled as the fields or the table spell it.
        for (const auto &f : fields) {
            if (same(f->WriteColumn(), link))
                return f->WriteColumn();
        }
        return link;
    }
    return {};
}

void CDataView::Private::plan()
{
    bindings.clear();
    keySlot = -1;
    linkSlot = -1;
    builder.reset();
    if (rawQuery) {
        keyColumn = rawKeyColumn;
        linkColumn = computeLinkColumn();
        planned = true;
        return;
    }
    if (table.isEmpty()) {
        planned = true;
        return;
    }
    auto b = std::make_unique<SelectBuilder>(catalog());
    b->setTable(table);
    if (!viewName.isEmpty())
        b->setViewName(viewName);
    if (isWholeSelect(select))
        b->setSourceSelect(select, selectParams);
    for (JoinRequest &j : joins)
        j.alias = b->addJoin(j.left, j.kind, j.right, j.leftColumn, j.rightColumn, j.extra);

    struct Pending {
        Field *field;
        SelectBuilder::FieldColumns fc;
    };
    QList<Pending> pending;
    for (const auto &fp : fields) {
        Field *f = fp.get();
        const FieldSpec &spec = f->Spec();
        const bool comboOnKey = f->HasCombo() && spec.form == FieldSpec::Column;
        const SelectBuilder::FieldColumns fc = b->addField(spec, QString(), comboOnKey);
        if (spec.alias.isEmpty() && spec.form != FieldSpec::Column)
            f->setName(fc.valueKey);
        else if (spec.form == FieldSpec::Column && spec.alias.isEmpty())
            f->setName(fc.valueKey);
        f->lookupAlias = fc.lookupAlias;
        f->listTable = fc.listTable;
        f->listKey = fc.listKey;
        f->listColumn = fc.listColumn;
        f->listExpression = fc.listExpression;
        f->displayKey = fc.displayKey;
        pending << Pending{f, fc};
    }

    if (!select.trimmed().isEmpty() && !isWholeSelect(select)) {
        for (const auto &item : selectItems(select)) {
            if (b->columnIndex(item.second) < 0)
                b->addSelectItem(item.second, item.first + QStringLiteral(" AS ") + item.second);
        }
    }
    keyColumn = b->tableKey();
    if (keyColumn.isEmpty()) {
        for (const auto &f : fields) {
            if (f->WriteColumn().endsWith(QLatin1String("SN"), Qt::CaseInsensitive)) {
                keyColumn = f->WriteColumn();
                break;
            }
        }
    }
    // Spelled as the screen spells it.
    for (const auto &f : fields) {
        if (same(f->WriteColumn(), keyColumn))
            keyColumn = f->WriteColumn();
    }
    QString keyKey;
    if (!keyColumn.isEmpty() && (loadPK || !fields.Count()))
        keyKey = b->ensureColumn(keyColumn);
    linkColumn = computeLinkColumn();
    QString linkKey;
    if (!linkColumn.isEmpty())
        linkKey = b->ensureColumn(linkColumn);

    for (const Pending &p : pending) {
        FieldBinding fb;
        fb.field = p.field;
        fb.writeColumn = p.field->WriteColumn();
        const FieldSpec &spec = p.field->Spec();
        if (spec.isLookup() && p.field->HasCombo() && !fb.writeColumn.isEmpty()) {
            fb.valueSlot = b->columnIndex(b->ensureColumn(spec.keyColumn));
            fb.displaySlot = b->columnIndex(p.fc.valueKey);
        } else if (spec.isLookup() && p.field->HasCombo() && !p.field->Kind().disabled && !p.fc.lookupAlias.isEmpty()
                   && !p.fc.listKey.isEmpty()) {
            // A list over a joined row: the referred row's key is read
            // beside the text it shows, so that the list shows the row's
            // entry and a choice is kept as the others' are.
            fb.valueSlot = b->columnIndex(b->ensureJoinedColumn(p.fc.lookupAlias, p.fc.listKey, p.fc.valueKey));
            fb.displaySlot = b->columnIndex(p.fc.valueKey);
            fb.joinedList = true;
        } else {
            fb.valueSlot = b->columnIndex(p.fc.valueKey);
            fb.displaySlot = p.fc.displayKey.isEmpty() ? -1 : b->columnIndex(p.fc.displayKey);
        }
        bindings << fb;
    }
    keySlot = keyKey.isEmpty() ? -1 : b->columnIndex(keyKey);
    linkSlot = linkKey.isEmpty() ? -1 : b->columnIndex(linkKey);
    // What the database declares of the written columns: their type, scale
    // and length, and whether a value is required.
    if (connection) {
        try {
            db::SchemaInfo &schema = db::SchemaInfo::of(connection->db());
            const QString written = b->tableSql();
            for (FieldBinding &fb : bindings) {
                if (!fb.writeColumn.isEmpty())
                    fb.column = schema.column(written, fb.writeColumn);
            }
        } catch (const db::DbError &e) {
            qWarning().noquote() << "rowkit:" << e.message();
        }
    }
    builder = std::move(b);
    // A joined column's caption is known now that its table is; the row's
    // own key is never a box of the panel.
    for (const auto &fp : fields) {
        // A view edited in its grid with no panel edits in the cell: a control
        // of the screen's that nothing lays out only keeps the value, out of
        // sight, instead of standing in a corner of the screen.
        if (QWidget *c = fp->Component();
            c && editInGrid && !detailHost && c->parentWidget() && !holds(c->parentWidget()->layout(), c))
            c->hide();
        if (!panel || !fp->Component())
            continue;
        panel->setCaption(fp->Component(), fp->Caption());
        if (!keyColumn.isEmpty() && fp->WriteColumn().compare(keyColumn, Qt::CaseInsensitive) == 0)
            panel->hideMade(fp->Component());
    }
    planned = true;
}

Presentation CDataView::Private::presentationOf(const Field *field) const
{
    Presentation p;
    p.type = field->Kind().type != ComponentKind::None ? field->Kind().type : DetailPanel::typeOf(field->Component());
    p.date = field->IsDate();
    const FieldBinding *b = bindingOf(field);
    if (b)
        p.kind = model->slotKind(b->valueSlot);
    if (b && b->column && !field->HasCombo()) {
        // The declared type decides, also before a row was read (an empty
        // SQLite result carries no types).
        switch (b->column->type) {
        case db::ColumnInfo::Type::Integer: p.kind = ValueKind::Integer; break;
        case db::ColumnInfo::Type::Decimal:
            p.kind = valueKindOf(b->writeColumn, QMetaType::fromType<double>());
            p.scale = b->column->scale;
            break;
        case db::ColumnInfo::Type::Text:
            // A text longer than the column keeps stays as typed: the save
            // names the field and its length (nothing is cut unseen).
            p.kind = ValueKind::Text;
            break;
        case db::ColumnInfo::Type::Other: break;
        }
    }
    if (p.kind == ValueKind::Other)
        p.kind = ValueKind::Text;
    p.format = field->Format();
    p.optionBase = field->OptionBase();
    p.name = field->ShowsName();
    return p;
}

void CDataView::Private::applyLayout()
{
    if (!planned || rawQuery)
        return;
    QStringList slotKeys;
    if (builder) {
        for (const auto &c : builder->columns())
            slotKeys << c.key;
    }
    QList<RowModel::ColumnDef> defs;
    QList<bool> shown(slotKeys.size(), false);
    QHash<int, int> valueColumnOfSlot;
    for (FieldBinding &b : bindings) {
        Field *f = b.field;
        if (b.valueSlot < 0)
            continue;
        const ComponentKind::Type type =
            f->Kind().type != ComponentKind::None ? f->Kind().type : DetailPanel::typeOf(f->Component());
        if (valueColumnOfSlot.contains(b.valueSlot)) {
            b.valueColumn = valueColumnOfSlot.value(b.valueSlot);
        } else {
            RowModel::ColumnDef c;
            c.key = slotKeys.at(b.valueSlot);
            c.caption = gridCaption(f);
            c.slot = b.valueSlot;
            c.display = type == ComponentKind::CheckBox ? RowModel::ColumnDef::Check : RowModel::ColumnDef::Plain;
            b.valueColumn = int(defs.size());
            valueColumnOfSlot.insert(b.valueSlot, b.valueColumn);
            defs << c;
            shown[b.valueSlot] = true;
        }
        b.displayColumn = -1;
        RowModel::ColumnDef d;
        d.caption = gridCaption(f);
        // A list column the dictionary leaves without a caption on this
        // table is headed as the referred table heads it ("واحد سنجش").
        if (d.caption.trimmed().isEmpty() && b.displaySlot >= 0 && connection && !f->listTable.isEmpty()
            && connection->HasFieldCaption(f->listTable, f->listColumn))
            d.caption = connection->FieldCaption(f->listTable, f->listColumn);
        if (b.displaySlot >= 0) {
            d.key = slotKeys.at(b.displaySlot);
            d.slot = b.displaySlot;
            d.editSlot = b.valueSlot;
            shown[b.displaySlot] = true;
        } else if (f->IsDate()) {
            d.key = f->FieldName() + QStringLiteral("_Text");
            d.slot = b.valueSlot;
            d.display = RowModel::ColumnDef::JalaliDate;
        } else if (!f->optionCaptions().isEmpty()) {
            d.key = f->FieldName() + QStringLiteral("_Text");
            d.slot = b.valueSlot;
            d.display = RowModel::ColumnDef::Option;
            d.options = f->optionCaptions();
            d.optionBase = f->OptionBase();
        } else if (f->ShowsName()) {
            d.key = f->FieldName() + QStringLiteral("_Text");
            d.slot = b.valueSlot;
            d.display = RowModel::ColumnDef::NumberedName;
        }
        if (!d.key.isEmpty()) {
            b.displayColumn = int(defs.size());
            defs << d;
        }
        b.presentation = presentationOf(f);
    }
    for (int s = 0; s < slotKeys.size(); ++s) {
        if (shown.at(s))
            continue;
        RowModel::ColumnDef c;
        c.key = slotKeys.at(s);
        c.caption = c.key;
        c.slot = s;
        defs << c;
    }
    model->setLayout(slotKeys, {}, defs);
    applied = true;
    applyGridColumns();
}

void CDataView::Private::applyGridColumns()
{
    if (!grid || grid->model() != model)
        return;
    const int n = model->columnCount();
    QList<bool> visible(n, false);
    for (const FieldBinding &b : bindings) {
        // An unnamed internal column stays out of sight, unless its list
        // gave it a caption; the table's key stays where the screen shows it
        // (the super user's key mode).
        const int shownColumn = b.displayColumn >= 0 ? b.displayColumn : b.valueColumn;
        const bool headless = shownColumn < 0 || model->columnDefs().at(shownColumn).caption.trimmed().isEmpty();
        const bool hidden = headless && unnamed(b.field) && !same(b.writeColumn, keyColumn);
        const bool inGrid = b.field->InGrid() && !hidden;
        if (b.displayColumn >= 0) {
            visible[b.displayColumn] = inGrid;
        } else if (b.valueColumn >= 0) {
            visible[b.valueColumn] = visible.at(b.valueColumn) || inGrid;
        }
        if (b.valueColumn >= 0) {
            const int gc = grid->gridColOf(b.valueColumn);
            grid->SetColFormat(gc, b.field->Format());
            grid->SetColDataType(
                gc, model->columnDefs().at(b.valueColumn).display == RowModel::ColumnDef::Check ? dtBoolean : dtEmpty);
        }
        if (b.displayColumn >= 0 && b.displaySlot >= 0)
            grid->SetColFormat(grid->gridColOf(b.displayColumn), b.field->Format());
    }
    if (bindings.isEmpty() && (dataSource || rawQuery || table.isEmpty() || fields.Count() == 0)) {
        // Columns taken from the result: all shown; a viewer hides its keys
        // and links while they carry no caption of their own.
        for (int c = 0; c < n; ++c) {
            const RowModel::ColumnDef &def = model->columnDefs().at(c);
            visible[c] =
                !(rawQuery && isInternalName(def.key) && def.caption.compare(def.key, Qt::CaseInsensitive) == 0);
        }
    }
    for (int c = 0; c < n; ++c)
        grid->setColumnHidden(c, !visible.at(c));
}

int CDataView::Private::effectiveAccess() const
{
    const int own = access < 0 ? accView : access;
    const int site = connection ? connection->AccessRight : accAll;
    return own & site & accAll;
}

bool CDataView::Private::storedRow(int row) const
{
    if (row < 0 || row >= model->dataRows())
        return false;
    return !(state == stNew && row == current);
}

QVariant CDataView::Private::masterKey(bool *none) const
{
    *none = true;
    if (!master || master->d->done)
        return {};
    const Private *m = master->d.get();
    if (!m->hasCurrentStored() || m->keySlot < 0)
        return {};
    const QVariant key = m->model->value(m->current, m->keySlot);
    if (isEmptyValue(key))
        return {};
    *none = false;
    return key;
}

void CDataView::Private::load()
{
    if (!applied)
        applyLayout();
    if (grid && grid->model() != model) {
        grid->setModel(model);
        applyGridColumns();
    }
    dataSource = false;
    if (!(effectiveAccess() & accView)) {
        model->clear();
        model->setTrailingLine(false);
        lastSql.clear();
        lastParams.clear();
        refreshed = true;
        return;
    }
    bool none = false;
    const QVariant mk = master ? masterKey(&none) : QVariant();
    QString sql;
    QVariantList params;
    if (rawQuery) {
        linkColumn = computeLinkColumn();
        std::tie(sql, params) = rawQuery(linkColumn, mk, master && (none || linkColumn.isEmpty()));
    } else if (builder) {
        builder->setWhere(where, whereParams);
        if (master)
            builder->setLink(linkColumn, mk, none || linkColumn.isEmpty());
        else
            builder->setLink(QString(), QVariant(), false);
        builder->setFilter(filter, filterParams);
        builder->setOrderBy(orderBy);
        builder->setRows(rows);
        sql = builder->sql();
        params = builder->params();
    } else {
        return;
    }
    std::unique_ptr<db::Cursor> cursor;
    try {
        if (!connection)
            throw db::DbError(QStringLiteral("اتصال به پايگاه داده برقرار نيست"));
        cursor = std::make_unique<db::Cursor>(connection->db(), sql, params, db::Cursor::Reach::Anywhere);
    } catch (const db::DbError &e) {
        // Stopped by the user while it ran long: the list stays as it was.
        if (e.isCancelled())
            return;
        // What another workstation held past the lock wait: nothing was
        // read, and the list shows what it showed.
        if (e.refusal() == db::RefusalKind::Lock) {
            showError(e.message());
            return;
        }
        lastSql = sql;
        lastParams = params;
        model->setTrailingLine(false);
        model->clear();
        refreshed = true;
        showError(e.message());
        return;
    }
    lastSql = sql;
    lastParams = params;
    model->setTrailingLine(false);
    if (rawQuery) {
        // Columns from the result, spelled as the query writes them.
        QStringList keys;
        for (const QString &c : cursor->columns()) {
            QString k = c;
            const QRegularExpression re(QStringLiteral("\\b(%1)\\b").arg(QRegularExpression::escape(c)),
                                        QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(sql);
            if (m.hasMatch())
                k = m.captured(1);
            keys << k;
        }
        if (keys != model->slotKeys()) {
            QList<RowModel::ColumnDef> defs;
            for (int i = 0; i < keys.size(); ++i) {
                RowModel::ColumnDef d;
                d.key = keys.at(i);
                d.caption = keys.at(i);
                d.slot = i;
                d.display = resultDisplay(d.key);
                defs << d;
            }
            model->setLayout(keys, {}, defs);
            if (grid)
                applyGridColumns();
        }
        rawKeyColumn.clear();
        keySlot = -1;
        for (int i = 0; i < keys.size(); ++i) {
            if (keys.at(i).endsWith(QLatin1String("SN"), Qt::CaseInsensitive)) {
                rawKeyColumn = keys.at(i);
                keySlot = i;
                break;
            }
        }
        keyColumn = rawKeyColumn;
    }
    int first = fetchInterval;
    if (first <= 0) {
        first = 64;
        if (grid && grid->isVisible()) {
            const int h = std::max(1, grid->verticalHeader()->defaultSectionSize());
            first = std::max(32, grid->viewport()->height() / h + 16);
        }
    }
    model->setBatchSize(fetchInterval > 0 ? fetchInterval : 256);
    model->start(std::move(cursor), first);
    if (offersEntryLine()) {
        model->reachEnd();
        model->setTrailingLine(true);
    }
    refreshed = true;
}

} // namespace rowkit
