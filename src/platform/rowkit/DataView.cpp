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

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString bare(const QString &name)
{
    return name.section(u'.', -1).trimmed();
}

CDataView::PrintGridHandler &printHandler()
{
    static CDataView::PrintGridHandler h;
    return h;
}

CDataView::FilterHandler &filterHandler()
{
    static CDataView::FilterHandler h;
    return h;
}

CDataView::FilterControlFactory &filterFactory()
{
    static CDataView::FilterControlFactory f;
    return f;
}

bool isWholeSelect(const QString &select)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(select|with)\\b"), QRegularExpression::CaseInsensitiveOption);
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

} // namespace

// ===================================================================== Private

CDataView::Private::Private(CDataView *q, Connection *connection)
    : q(q), connection(connection), fields(q)
{
    model = new RowModel(q);
    panel = new DetailPanel(q);
    deleteQuestion = QStringLiteral("آيا از حذف اين رديف اطمينان داريد؟");
    model->editableCheck = [this](int row, int column) { return editable(row, column); };
    model->editHandler = [this](int row, int column, const QVariant &value) { return gridEdit(row, column, value); };
    model->sortGuard = [this]() { return state == stBrowse; };
    model->errorHandler = [this](const QString &message) { showError(message); };
    panel->changed = [this](QWidget *control) { onControlChanged(control); };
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
        } else {
            fb.valueSlot = b->columnIndex(p.fc.valueKey);
            fb.displaySlot = p.fc.displayKey.isEmpty() ? -1 : b->columnIndex(p.fc.displayKey);
        }
        bindings << fb;
    }
    keySlot = keyKey.isEmpty() ? -1 : b->columnIndex(keyKey);
    linkSlot = linkKey.isEmpty() ? -1 : b->columnIndex(linkKey);
    builder = std::move(b);
    planned = true;
}

Presentation CDataView::Private::presentationOf(const Field *field) const
{
    Presentation p;
    p.type = field->Kind().type != ComponentKind::None ? field->Kind().type : DetailPanel::typeOf(field->Component());
    p.date = field->IsDate();
    if (const FieldBinding *b = bindingOf(field))
        p.kind = model->slotKind(b->valueSlot);
    if (p.kind == ValueKind::Other)
        p.kind = ValueKind::Text;
    p.format = field->Format();
    p.optionBase = field->OptionBase();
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
        const ComponentKind::Type type = f->Kind().type != ComponentKind::None ? f->Kind().type
                                                                               : DetailPanel::typeOf(f->Component());
        if (valueColumnOfSlot.contains(b.valueSlot)) {
            b.valueColumn = valueColumnOfSlot.value(b.valueSlot);
        } else {
            RowModel::ColumnDef c;
            c.key = slotKeys.at(b.valueSlot);
            c.caption = f->Caption();
            c.slot = b.valueSlot;
            c.display = type == ComponentKind::CheckBox ? RowModel::ColumnDef::Check : RowModel::ColumnDef::Plain;
            b.valueColumn = int(defs.size());
            valueColumnOfSlot.insert(b.valueSlot, b.valueColumn);
            defs << c;
            shown[b.valueSlot] = true;
        }
        b.displayColumn = -1;
        RowModel::ColumnDef d;
        d.caption = f->Caption();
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
        const bool inGrid = b.field->InGrid();
        if (b.displayColumn >= 0) {
            visible[b.displayColumn] = inGrid;
        } else if (b.valueColumn >= 0) {
            visible[b.valueColumn] = visible.at(b.valueColumn) || inGrid;
        }
        if (b.valueColumn >= 0) {
            const int gc = grid->gridColOf(b.valueColumn);
            grid->SetColFormat(gc, b.field->Format());
            grid->SetColDataType(gc, model->columnDefs().at(b.valueColumn).display == RowModel::ColumnDef::Check
                                         ? dtBoolean : dtEmpty);
        }
        if (b.displayColumn >= 0 && b.displaySlot >= 0)
            grid->SetColFormat(grid->gridColOf(b.displayColumn), b.field->Format());
    }
    if (bindings.isEmpty() && (dataSource || rawQuery || table.isEmpty() || fields.Count() == 0)) {
        // Columns taken from the result: all shown; a viewer hides its keys.
        for (int c = 0; c < n; ++c)
            visible[c] = !(rawQuery && model->columnDefs().at(c).key.endsWith(QLatin1String("SN"), Qt::CaseInsensitive));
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

const FieldBinding *CDataView::Private::bindingOf(const Field *field) const
{
    for (const FieldBinding &b : bindings) {
        if (b.field == field)
            return &b;
    }
    return nullptr;
}

const FieldBinding *CDataView::Private::bindingOfColumn(int column) const
{
    if (column < 0)
        return nullptr;
    for (const FieldBinding &b : bindings) {
        if (b.valueColumn == column || b.displayColumn == column)
            return &b;
    }
    return nullptr;
}

Field *CDataView::Private::fieldOf(const QVariant &nameOrIndex) const
{
    if (nameOrIndex.metaType().id() == QMetaType::QString)
        return fields.Item(nameOrIndex.toString());
    bool ok = false;
    const int gridCol = nameOrIndex.toInt(&ok);
    if (!ok)
        return nullptr;
    const int c = grid ? grid->modelColOf(gridCol) : gridCol - 1;
    const FieldBinding *b = bindingOfColumn(c);
    return b ? b->field : nullptr;
}

int CDataView::Private::slotOf(const QVariant &nameOrIndex) const
{
    if (nameOrIndex.metaType().id() == QMetaType::QString)
        return model->slotOf(nameOrIndex.toString());
    bool ok = false;
    const int gridCol = nameOrIndex.toInt(&ok);
    if (!ok)
        return -1;
    const int c = grid ? grid->modelColOf(gridCol) : gridCol - 1;
    if (c < 0 || c >= model->columnDefs().size())
        return -1;
    return model->columnDefs().at(c).slot;
}

QVariant CDataView::Private::fieldValue(const Field *field, int row) const
{
    const FieldBinding *b = bindingOf(field);
    if (!b || row < 0)
        return {};
    return model->value(row, b->valueSlot);
}

QString CDataView::Private::fieldText(const Field *field, int row) const
{
    const FieldBinding *b = bindingOf(field);
    if (!b || row < 0 || row >= model->dataRows())
        return {};
    if (b->displayColumn >= 0)
        return model->displayText(row, b->displayColumn);
    const QVariant v = model->value(row, b->valueSlot);
    if (!field->Format().isEmpty()) {
        if (const auto d = toDecimal(v))
            return NumberFormat::format(*d, field->Format());
    }
    return valueText(v);
}

void CDataView::Private::setFieldValue(Field *field, int row, const QVariant &valueIn, bool showInControl)
{
    const FieldBinding *b = bindingOf(field);
    if (!b || row < 0 || row >= model->dataRows())
        return;
    QVariant value = valueIn;
    if (field->IsDate() && value.metaType().id() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (!t.isEmpty()) {
            if (const auto d = jalali::parseSlashOrCompact(t))
                value = jalali::compose8(*d);
        }
    }
    model->setValue(row, b->valueSlot, value);
    if (b->displaySlot >= 0) {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(field->Component())) {
            for (int i = 0; i < combo->count(); ++i) {
                if (sameValue(combo->itemData(i), value)) {
                    text = combo->itemText(i);
                    break;
                }
            }
        }
        model->setValue(row, b->displaySlot, isEmptyValue(value) ? QVariant() : QVariant(text));
    }
    if (showInControl && row == current && field->Component())
        panel->show(field->Component(), model->value(row, b->valueSlot), presentationOf(field));
}

Record CDataView::Private::recordOf(int row) const
{
    QStringList names;
    QVariantList values;
    const bool valid = row >= 0 && row < model->dataRows();
    for (const FieldBinding &b : bindings) {
        names << b.field->FieldName();
        values << (valid ? model->value(row, b.valueSlot) : QVariant());
    }
    const QStringList &keys = model->slotKeys();
    for (int s = 0; s < keys.size(); ++s) {
        if (names.contains(keys.at(s), Qt::CaseInsensitive))
            continue;
        names << keys.at(s);
        values << (valid ? model->value(row, s) : QVariant());
    }
    return Record(names, values);
}

void CDataView::Private::makeComponent(Field *field, const QString &kindText, QWidget *control)
{
    if (control) {
        field->setComponent(control, ComponentKind{});
        panel->watch(control);
        return;
    }
    if (kindText.trimmed().isEmpty())
        return;
    const auto kind = ComponentKind::parse(kindText);
    if (!kind || kind->type == ComponentKind::None)
        return;
    QWidget *w = panel->make(*kind, field->Caption());
    if (w)
        w->setObjectName(field->FieldName().isEmpty() ? field->Spec().keyColumn : field->FieldName());
    field->setComponent(w, *kind);
}

void CDataView::Private::bindCombos()
{
    combosBound = true;
    for (const auto &f : fields) {
        if (!f->HasCombo() || !f->Component())
            continue;
        ignoreDefault = false;
        emit q->BindDBComponent(f->Component());
        if (!ignoreDefault)
            fillCombo(f.get());
        ignoreDefault = false;
    }
}

void CDataView::Private::fillCombo(Field *field)
{
    auto *combo = qobject_cast<QComboBox *>(field->Component());
    if (!combo || field->listTable.isEmpty() || !connection)
        return;
    try {
        const QString sql = SelectBuilder::listSql(field->listTable, field->listKey, field->listColumn,
                                                   field->ComboWhereCondition(), field->ComboOrderBy());
        const db::RecordSet rs = connection->db().query(sql, field->ComboWhereParams());
        const QSignalBlocker block(combo);
        combo->clear();
        for (int r = 0; r < rs.rowCount(); ++r) {
            QVariant key = rs.value(r, 0);
            if (field->listKey.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)
                || field->listKey.endsWith(QLatin1String("ID"), Qt::CaseInsensitive)) {
                if (const auto k = Key::fromVariant(key))
                    key = QVariant::fromValue(*k);
            }
            combo->addItem(valueText(rs.value(r, 1)), key);
        }
        combo->setCurrentIndex(-1);
    } catch (const db::DbError &e) {
        showError(e.message());
        return;
    }
    if (const FieldBinding *b = bindingOf(field)) {
        if (current >= 0 && current < model->dataRows())
            panel->show(combo, model->value(current, b->valueSlot), presentationOf(field));
    }
}

void CDataView::Private::showCurrent()
{
    const bool valid = current >= 0 && current < model->dataRows();
    for (const FieldBinding &b : bindings) {
        if (!b.field->Component())
            continue;
        panel->show(b.field->Component(), valid ? model->value(current, b.valueSlot) : QVariant(),
                    presentationOf(b.field));
    }
}

// Whether the user may change a field's control now.
static bool controlOpen(const FieldBinding &b, int state)
{
    if (b.writeColumn.isEmpty() || !b.field->Component() || b.field->Kind().disabled)
        return false;
    return (state == stNew && !b.field->LockInsert()) || (state == stEdit && !b.field->LockUpdate());
}

void CDataView::Private::onControlChanged(QWidget *control)
{
    if (state != stNew && state != stEdit)
        return;
    for (const FieldBinding &b : bindings) {
        if (b.field->Component() != control || !controlOpen(b, state))
            continue;
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->currentIndex() < 0)
            continue;
        const auto v = DetailPanel::read(control, presentationOf(b.field));
        if (v)
            setFieldValue(b.field, current, *v, false);
    }
}

void CDataView::Private::applyLocks()
{
    for (const FieldBinding &b : bindings) {
        QWidget *c = b.field->Component();
        if (!c)
            continue;
        const bool open = (state == stNew && !b.field->LockInsert()) || (state == stEdit && !b.field->LockUpdate());
        panel->setLocked(c, !open || b.writeColumn.isEmpty());
    }
}

bool CDataView::Private::maskAllows(int command) const
{
    const int eff = effectiveAccess();
    switch (command) {
    case cmdNew: return eff & accInsert;
    case cmdEdit: return eff & accUpdate;
    case cmdDelete: return eff & accDelete;
    case cmdSave:
    case cmdAbort: return eff & (accInsert | accUpdate);
    case cmdRefresh:
    case cmdPrint:
    case cmdFind:
    case cmdFilter: return eff & accView;
    case cmdFirst:
    case cmdPrev:
    case cmdNext:
    case cmdLast: return true;
    default: return false;
    }
}

bool CDataView::Private::userAllowed(int command) const
{
    return enabled && q->CommandAllowed(command) && commandEnabled.value(command, true)
        && commandVisible.value(command, true);
}

void CDataView::Private::updateBar()
{
    if (!bar)
        return;
    bar->update([this](int c) { return maskAllows(c) && commandVisible.value(c, true); },
                [this](int c) { return userAllowed(c); });
}

void CDataView::Private::applyColours()
{
    QColor c = background.isValid() ? background : normalColor;
    if (state == stNew && newColor.isValid())
        c = newColor;
    else if (state == stEdit && editColor.isValid())
        c = editColor;
    else if (state == stDelete && deleteColor.isValid())
        c = deleteColor;
    else if (normalColor.isValid())
        c = normalColor;
    panel->setBackground(c);
}

void CDataView::Private::setCurrent(int row, bool notify)
{
    if (row >= model->rowCount())
        row = model->rowCount() - 1;
    current = row;
    if (grid && grid->model() == model) {
        ++moving;
        if (row < 0) {
            grid->selectionModel()->clearCurrentIndex();
            grid->clearSelection();
        } else {
            int col = grid->currentIndex().isValid() ? grid->currentIndex().column() : -1;
            if (col < 0 || grid->isColumnHidden(col)) {
                col = 0;
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (!grid->isColumnHidden(c)) {
                        col = c;
                        break;
                    }
                }
            }
            grid->setCurrentIndex(model->index(row, col));
        }
        --moving;
    }
    showCurrent();
    applyLocks();
    updateBar();
    if (notify)
        announceCurrent();
}

void CDataView::Private::announceCurrent()
{
    emit q->FillDetailsWithData(recordOf(current), storedRow(current));
    refreshDetails();
}

void CDataView::Private::refreshDetails()
{
    for (const QPointer<CDataView> &dv : std::as_const(details)) {
        if (dv && !dv->d->done)
            dv->Refresh();
    }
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
    lastSql = sql;
    lastParams = params;
    model->setTrailingLine(false);
    std::unique_ptr<db::Cursor> cursor;
    try {
        if (!connection)
            throw db::DbError(QStringLiteral("اتصال به پايگاه داده برقرار نيست"));
        cursor = std::make_unique<db::Cursor>(connection->db(), sql, params);
    } catch (const db::DbError &e) {
        model->clear();
        refreshed = true;
        showError(e.message());
        return;
    }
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
    if (editInGrid && !rawQuery) {
        model->fetchAll();
        model->setTrailingLine(true);
    }
    refreshed = true;
}

bool CDataView::Private::raiseCommand(int command)
{
    ignoreDefault = false;
    bool cancel = false;
    emit q->CommandClick(command, cancel);
    return !cancel;
}

bool CDataView::Private::editable(int row, int column) const
{
    const FieldBinding *b = bindingOfColumn(column);
    if (!b || b->writeColumn.isEmpty() || b->field->Kind().disabled || dataSource || rawQuery)
        return false;
    const int eff = effectiveAccess();
    const bool newRow = model->isTrailing(row) || (state == stNew && row == current);
    if (!editInGrid) {
        if (row != current || (state != stNew && state != stEdit))
            return false;
    }
    if (newRow)
        return (eff & accInsert) && !b->field->LockInsert();
    return (eff & accUpdate) && !b->field->LockUpdate();
}

bool CDataView::Private::beginGridEdit(int row)
{
    if (moving)
        return true;
    if (state == stBrowse) {
        if (!editInGrid)
            return false;
        if (model->isTrailing(row))
            return q->RunCommand(cmdNew);
        if (row != current)
            setCurrent(row, true);
        return q->RunCommand(cmdEdit);
    }
    if (state == stNew || state == stEdit)
        return row == current;
    return false;
}

bool CDataView::Private::gridEdit(int row, int column, const QVariant &value)
{
    if (state == stBrowse && !beginGridEdit(row))
        return false;
    if (row != current || (state != stNew && state != stEdit))
        return false;
    const FieldBinding *b = bindingOfColumn(column);
    if (!b || b->writeColumn.isEmpty())
        return false;
    Field *f = b->field;
    const RowModel::ColumnDef &def = model->columnDefs().at(column);
    QVariant v = value;
    if (f->HasCombo() && (column == b->displayColumn || b->displayColumn < 0)) {
        if (value.metaType().id() == QMetaType::QString) {
            // Text typed into the cell: the combo item showing it.
            auto *combo = qobject_cast<QComboBox *>(f->Component());
            const int i = combo ? combo->findText(value.toString().trimmed()) : -1;
            if (i < 0 && !value.toString().trimmed().isEmpty())
                return false;
            v = i >= 0 ? combo->itemData(i) : QVariant();
        }
    } else if (def.display == RowModel::ColumnDef::JalaliDate) {
        const QString t = value.toString().trimmed();
        if (t.isEmpty())
            v = QString();
        else if (const auto d = jalali::parseSlashOrCompact(t))
            v = jalali::compose8(*d);
        else
            return false;
    } else if (def.display == RowModel::ColumnDef::Option) {
        const QString t = value.toString().trimmed();
        const int i = def.options.indexOf(t);
        if (i >= 0)
            v = QVariant::fromValue(qint64(def.optionBase + i));
        else if (const auto n = NumberFormat::parseUserNumber(t))
            v = QVariant::fromValue(qint64(n->wholePart()));
        else if (t.isEmpty())
            v = QVariant();
        else
            return false;
    } else if (def.display == RowModel::ColumnDef::Check) {
        v = value;
    } else {
        const auto parsed = fromUserText(value.toString(), model->slotKind(b->valueSlot));
        if (!parsed)
            return false;
        v = *parsed;
    }
    setFieldValue(f, row, v, true);
    return true;
}

QWidget *CDataView::Private::gridEditor(int column) const
{
    const FieldBinding *b = bindingOfColumn(column);
    if (!b || !b->field->HasCombo())
        return nullptr;
    if (b->displayColumn >= 0 && column != b->displayColumn)
        return nullptr;
    // A made combo that has no detail panel to live in edits in the cell.
    if (b->field->Kind().type == ComponentKind::DataCombo && !detailHost)
        return b->field->Component();
    return nullptr;
}

bool CDataView::Private::rowChange(int from, int to)
{
    Q_UNUSED(from);
    if (moving)
        return true;
    if (state == stBrowse) {
        for (const QPointer<CDataView> &dv : std::as_const(details)) {
            if (!dv || dv->d->state == stBrowse)
                continue;
            if (!(dv->d->editInGrid && dv->Save()))
                return false;
        }
        return true;
    }
    if ((state == stNew || state == stEdit) && editInGrid) {
        if (model->isTrailing(to) && state == stNew)
            return false;
        ++moving;
        const bool ok = q->RunCommand(cmdSave);
        --moving;
        return ok;
    }
    return false;
}

bool CDataView::Private::navigate(int command)
{
    if (!raiseCommand(command))
        return false;
    if (!ignoreDefault) {
        int row = current;
        switch (command) {
        case cmdFirst: row = 0; break;
        case cmdPrev: row = std::max(0, current - 1); break;
        case cmdNext:
            if (current + 1 >= model->dataRows() && model->canFetchMore())
                model->fetchMore();
            row = std::min(current + 1, model->dataRows() - 1);
            break;
        case cmdLast:
            model->fetchAll();
            row = model->dataRows() - 1;
            break;
        default: break;
        }
        if (row != current && row >= 0)
            setCurrent(row, true);
    }
    emit q->AfterCommandClick(command);
    return true;
}

// ================================================================== CDataView

CDataView::CDataView(Connection *connection, QObject *parent)
    : QObject(parent), d(new Private(this, connection))
{
}

CDataView::~CDataView()
{
    Done();
    if (d->grid) {
        d->grid->rowChangeGuard = nullptr;
        d->grid->editGuard = nullptr;
        d->grid->persistentEditor = nullptr;
        d->grid->escapePressed = nullptr;
        delete d->grid.data();
    }
}

Connection *CDataView::connection() const { return d->connection; }
bool CDataView::IsDone() const { return d->done; }

void CDataView::Done()
{
    if (d->done)
        return;
    d->done = true;
    if (d->master)
        d->master->d->details.removeAll(QPointer<CDataView>(this));
    for (const QPointer<CDataView> &dv : std::as_const(d->details)) {
        if (dv)
            dv->d->master = nullptr;
    }
    d->details.clear();
    d->master = nullptr;
    d->model->clear();
    if (d->bar) {
        d->bar->setEnabled(false);
        d->updateBar();
    }
    emit Terminated();
}

void CDataView::Init(QWidget *gridHost, QWidget *detailHost, QWidget *commandHost, QWidget *navigationHost, int options)
{
    d->options = options;
    d->gridHost = gridHost;
    d->detailHost = detailHost;
    d->commandHost = commandHost;
    d->navigationHost = navigationHost;
    if (gridHost) {
        auto *g = new rowkit::Grid(gridHost);
        if (QLayout *l = gridHost->layout())
            l->addWidget(g);
        else {
            auto *v = new QVBoxLayout(gridHost);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(g);
        }
        d->grid = g;
        g->setModel(d->model);
        g->SetEditable(d->editInGrid ? edKeyboardMouse : edNone);
        g->SetCellTextInTooltip(d->tooltips);
        g->rowChangeGuard = [this](int from, int to) { return d->rowChange(from, to); };
        g->editGuard = [this](int row, int) { return d->beginGridEdit(row); };
        g->persistentEditor = [this](int column) { return d->gridEditor(column); };
        g->escapePressed = [this]() {
            if (d->state == stNew || d->state == stEdit)
                RunCommand(cmdAbort);
        };
        connect(g, &rowkit::Grid::RowColChange, this, [this](int row, int) {
            if (d->moving || d->done)
                return;
            const int r = d->grid->modelRowOf(row);
            if (row < 0 || r == d->current)
                return;
            d->setCurrent(r, true);
        });
        d->applyGridColumns();
    }
    d->panel->setHost(detailHost);
    if (commandHost || navigationHost) {
        d->bar = new CommandBar(commandHost, navigationHost, options, this);
        d->bar->clicked = [this](int command) { RunCommand(command); };
    }
    d->updateBar();
    d->applyColours();
}

int CDataView::Options() const { return d->options; }
QWidget *CDataView::picDetails() const { return d->detailHost; }

void CDataView::SetPicDetails(QWidget *detailHost)
{
    d->detailHost = detailHost;
    d->panel->setHost(detailHost);
}

rowkit::Grid *CDataView::Grid() const { return d->grid; }
RowModel *CDataView::model() const { return d->model; }

QString CDataView::TableName() const { return d->table; }

void CDataView::SetTableName(const QString &table)
{
    if (table == d->table)
        return;
    if (d->state != stBrowse)
        d->state = stBrowse;
    d->fields.Clear();
    d->joins.clear();
    d->table = table.trimmed();
    d->where.clear();
    d->whereParams.clear();
    d->filter.clear();
    d->filterParams.clear();
    d->combosBound = false;
    d->refreshed = false;
    d->current = -1;
    d->model->setTrailingLine(false);
    d->model->setLayout({}, {}, {});
    d->invalidate();
}

QString CDataView::ViewName() const { return d->viewName; }

void CDataView::SetViewName(const QString &view)
{
    d->viewName = view.trimmed();
    d->invalidate();
}

FieldCollection &CDataView::Fields() { return d->fields; }

QString CDataView::AddJoin(const QString &leftTable, int kind, const QString &rightTable, const QString &leftColumn,
                           const QString &rightColumn, const QString &extra)
{
    const QString name = bare(rightTable);
    auto taken = [this](const QString &a) {
        if (same(a, bare(d->table)))
            return true;
        for (const auto &j : d->joins) {
            if (same(j.alias, a))
                return true;
        }
        return false;
    };
    QString alias = name;
    for (int i = 2; taken(alias); ++i)
        alias = name + QString::number(i);
    d->joins << Private::JoinRequest{leftTable, kind, rightTable, leftColumn, rightColumn, extra, alias};
    d->invalidate();
    return alias;
}

QString CDataView::SqlWhere() const { return d->where; }

void CDataView::SetSqlWhere(const QString &condition)
{
    d->where = condition;
    d->whereParams.clear();
}

void CDataView::SetWhere(const QString &condition, const QVariantList &params)
{
    d->where = condition;
    d->whereParams = params;
}

QVariantList CDataView::WhereParams() const { return d->whereParams; }

void CDataView::SetFilter(const QString &condition, const QVariantList &params)
{
    d->filter = condition;
    d->filterParams = params;
}

void CDataView::ClearFilter()
{
    d->filter.clear();
    d->filterParams.clear();
}

QString CDataView::FilterCondition() const { return d->filter; }
QString CDataView::SQLOrderBy() const { return d->orderBy; }
void CDataView::SetSQLOrderBy(const QString &orderBy) { d->orderBy = orderBy; }
QString CDataView::SQLRows() const { return d->rows; }
void CDataView::SetSQLRows(const QString &rows) { d->rows = rows; }
QString CDataView::SQLSelect() const { return d->select; }

void CDataView::SetSQLSelect(const QString &select)
{
    SetSelect(select, {});
}

void CDataView::SetSelect(const QString &select, const QVariantList &params)
{
    d->select = select;
    d->selectParams = params;
    d->invalidate();
}

QString CDataView::Sql() const
{
    if (d->lastSql.isEmpty() && d->builder) {
        d->builder->setWhere(d->where, d->whereParams);
        d->builder->setFilter(d->filter, d->filterParams);
        d->builder->setOrderBy(d->orderBy);
        d->builder->setRows(d->rows);
        return d->builder->sql();
    }
    return d->lastSql;
}

QVariantList CDataView::SqlParams() const { return d->lastParams; }
bool CDataView::LoadPK() const { return d->loadPK; }

void CDataView::SetLoadPK(bool load)
{
    d->loadPK = load;
    d->invalidate();
}

bool CDataView::IsVirtual() const { return d->isVirtual; }
void CDataView::SetIsVirtual(bool on) { d->isVirtual = on; }

QString CDataView::KeyColumn() const
{
    if (!d->planned)
        d->invalidate();
    return d->keyColumn;
}

void CDataView::SetParent(CDataView *master)
{
    if (master == this)
        return;
    if (d->master)
        d->master->d->details.removeAll(QPointer<CDataView>(this));
    d->master = master;
    if (master)
        master->d->details << QPointer<CDataView>(this);
    d->invalidate();
}

void CDataView::SetParent(CViewer *master)
{
    SetParent(master ? master->view() : nullptr);
}

CDataView *CDataView::Parent() const { return d->master; }
QString CDataView::LinkColumn() const { return d->linkColumn; }

void CDataView::SetLinkColumn(const QString &column)
{
    d->linkColumnOverride = column.trimmed();
    d->invalidate();
}

QString CDataView::InsertSPName() const { return d->insertSP; }
void CDataView::SetInsertSPName(const QString &name) { d->insertSP = name.trimmed(); }
QString CDataView::UpdateSPName() const { return d->updateSP; }
void CDataView::SetUpdateSPName(const QString &name) { d->updateSP = name.trimmed(); }
QString CDataView::DeleteSPName() const { return d->deleteSP; }
void CDataView::SetDeleteSPName(const QString &name) { d->deleteSP = name.trimmed(); }
bool CDataView::EditInGrid() const { return d->editInGrid; }

void CDataView::SetEditInGrid(bool on)
{
    d->editInGrid = on;
    if (d->grid)
        d->grid->SetEditable(on ? edKeyboardMouse : edNone);
    if (d->refreshed && !d->dataSource) {
        if (on)
            d->model->fetchAll();
        d->model->setTrailingLine(on);
    }
}

QString CDataView::DeleteQuestion() const { return d->deleteQuestion; }
void CDataView::SetDeleteQuestion(const QString &question) { d->deleteQuestion = question; }
int CDataView::DeleteYesNo() const { return d->deleteAnswer; }
int CDataView::AccessRight() const { return d->access < 0 ? accView : d->access; }

void CDataView::SetAccessRight(int mask)
{
    d->access = mask & accAll;
    d->updateBar();
}

int CDataView::EffectiveAccess() const { return d->effectiveAccess(); }
bool CDataView::CommandEnabled(int command) const { return d->commandEnabled.value(command, true); }

void CDataView::SetCommandEnabled(int command, bool enabled)
{
    d->commandEnabled.insert(command, enabled);
    d->updateBar();
}

bool CDataView::CommandVisible(int command) const { return d->commandVisible.value(command, true); }

void CDataView::SetCommandVisible(int command, bool visible)
{
    d->commandVisible.insert(command, visible);
    d->updateBar();
}

bool CDataView::CommandAllowed(int command) const
{
    if (d->done)
        return false;
    const bool plain = !d->dataSource && !d->rawQuery;
    switch (command) {
    case cmdNew: {
        if (!d->maskAllows(cmdNew) || d->state != stBrowse || !plain)
            return false;
        if (d->master) {
            bool none = false;
            d->masterKey(&none);
            return !none;
        }
        return true;
    }
    case cmdEdit: return d->maskAllows(cmdEdit) && d->state == stBrowse && plain && d->hasCurrentStored();
    case cmdDelete: return d->maskAllows(cmdDelete) && d->state == stBrowse && plain && d->hasCurrentStored();
    case cmdSave:
        return (d->state == stNew && (d->effectiveAccess() & accInsert))
            || (d->state == stEdit && (d->effectiveAccess() & accUpdate));
    case cmdAbort: return d->state == stNew || d->state == stEdit;
    case cmdRefresh:
    case cmdPrint:
    case cmdFind:
    case cmdFilter: return d->state == stBrowse && d->maskAllows(command);
    case cmdFirst:
    case cmdPrev:
    case cmdNext:
    case cmdLast: return d->state == stBrowse && d->model->dataRows() > 0;
    default: return false;
    }
}

int CDataView::State() const { return d->state; }
bool CDataView::EditStarted() const { return d->state == stNew || d->state == stEdit; }

bool CDataView::RunCommand(int command)
{
    if (!d->userAllowed(command))
        return false;
    switch (command) {
    case cmdNew: return AddNew();
    case cmdEdit: return Edit();
    case cmdDelete: return Delete();
    case cmdSave: return Save();
    case cmdAbort: return Abort();
    case cmdRefresh:
        if (!d->raiseCommand(command))
            return false;
        if (!d->ignoreDefault)
            Refresh();
        emit AfterCommandClick(command);
        return true;
    case cmdPrint:
        if (!d->raiseCommand(command))
            return false;
        if (!d->ignoreDefault)
            PrintGrid();
        emit AfterCommandClick(command);
        return true;
    case cmdFilter:
        if (!d->raiseCommand(command))
            return false;
        if (!d->ignoreDefault)
            ShowFilter();
        emit AfterCommandClick(command);
        return true;
    case cmdFind: {
        if (!d->raiseCommand(command))
            return false;
        if (!d->ignoreDefault && d->grid) {
            const auto text = Prompts::inputBox(QStringLiteral("متن مورد جستجو را وارد كنيد"), commandCaption(cmdFind));
            if (text && !text->trimmed().isEmpty()) {
                int row = d->grid->FindRow(text->trimmed(), d->grid->gridRowOf(d->current + 1), -1, false, false);
                if (row < 0)
                    row = d->grid->FindRow(text->trimmed(), -1, -1, false, false);
                if (row >= 0)
                    d->setCurrent(d->grid->modelRowOf(row), true);
            }
        }
        emit AfterCommandClick(command);
        return true;
    }
    case cmdFirst:
    case cmdPrev:
    case cmdNext:
    case cmdLast: return d->navigate(command);
    default: return false;
    }
}

void CDataView::Refresh(bool flag1, bool flag2)
{
    Q_UNUSED(flag1);
    Q_UNUSED(flag2);
    if (d->done)
        return;
    if (d->grid)
        d->grid->cancelEdit();
    d->state = stBrowse;
    d->backup.clear();
    try {
        if (!d->planned)
            d->plan();
    } catch (const db::DbError &e) {
        d->showError(e.message());
        return;
    }
    if (!d->applied)
        d->applyLayout();
    if (!d->combosBound)
        d->bindCombos();
    d->load();
    if (d->grid)
        d->grid->ClearCellStyles();
    emit GetGridProperties();
    d->applyColours();
    d->setCurrent(d->model->dataRows() > 0 ? 0 : -1, true);
}

bool CDataView::Refreshed() const { return d->refreshed; }

bool CDataView::AddNew()
{
    if (!CommandAllowed(cmdNew))
        return false;
    if (!d->raiseCommand(cmdNew))
        return false;
    if (!d->ignoreDefault) {
        d->model->fetchAll();
        QVariantList values(d->model->slotKeys().size());
        for (const FieldBinding &b : d->bindings) {
            if (b.valueSlot < 0 || b.field->DefaultValue().isNull() || !b.field->DefaultValue().isValid())
                continue;
            QVariant v = b.field->DefaultValue();
            if (b.field->IsDate() && v.metaType().id() == QMetaType::QString) {
                if (const auto j = jalali::parseSlashOrCompact(v.toString()))
                    v = jalali::compose8(*j);
            }
            values[b.valueSlot] = v;
        }
        if (d->master && d->linkSlot >= 0) {
            bool none = false;
            values[d->linkSlot] = d->masterKey(&none);
        }
        const int row = d->model->dataRows();
        d->model->insertDataRow(row, values);
        // The combos' shown texts for the defaults.
        d->state = stNew;
        d->backup = QVariantList{QVariant(d->current)};
        ++d->moving;
        d->setCurrent(row, false);
        --d->moving;
        for (const FieldBinding &b : d->bindings) {
            if (b.displaySlot >= 0 && !isEmptyValue(d->model->value(row, b.valueSlot)))
                d->setFieldValue(b.field, row, d->model->value(row, b.valueSlot), false);
        }
        d->applyLocks();
        d->applyColours();
        d->updateBar();
        emit FillDetailsWithData(d->recordOf(row), false);
        d->refreshDetails();
    }
    emit AfterCommandClick(cmdNew);
    return true;
}

bool CDataView::Edit()
{
    if (!CommandAllowed(cmdEdit))
        return false;
    if (!d->raiseCommand(cmdEdit))
        return false;
    if (!d->ignoreDefault) {
        d->backup = d->model->rowValues(d->current);
        d->state = stEdit;
        d->applyLocks();
        d->applyColours();
        d->updateBar();
    }
    emit AfterCommandClick(cmdEdit);
    return true;
}

static RowWriter::Target targetOf(const CDataView::Private *d)
{
    RowWriter::Target t;
    t.table = d->builder ? d->builder->tableSql() : d->table;
    t.keyColumn = d->keyColumn;
    t.insertProcedure = d->insertSP;
    t.updateProcedure = d->updateSP;
    t.deleteProcedure = d->deleteSP;
    return t;
}

// The row's values by the columns of the table they are written to.
static QVariantMap rowValues(const CDataView::Private *d, int row)
{
    QVariantMap m;
    auto put = [&](const QString &column, const QVariant &v) {
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            if (same(it.key(), column))
                return;
        }
        m.insert(column, v);
    };
    if (d->keySlot >= 0)
        put(d->keyColumn, d->model->value(row, d->keySlot));
    if (d->linkSlot >= 0)
        put(d->linkColumn, d->model->value(row, d->linkSlot));
    for (const FieldBinding &b : d->bindings) {
        if (!b.writeColumn.isEmpty() && b.valueSlot >= 0)
            put(b.writeColumn, d->model->value(row, b.valueSlot));
    }
    return m;
}

bool CDataView::Delete()
{
    if (!CommandAllowed(cmdDelete))
        return false;
    if (!d->raiseCommand(cmdDelete))
        return false;
    if (d->ignoreDefault) {
        emit AfterCommandClick(cmdDelete);
        return true;
    }
    d->state = stDelete;
    d->applyColours();
    d->updateBar();
    d->deleteAnswer = Prompts::IdYes;
    if (!d->deleteQuestion.trimmed().isEmpty()) {
        d->deleteAnswer = Prompts::messageBox(d->deleteQuestion,
                                              Prompts::YesNo | Prompts::Question | Prompts::DefaultButton2
                                                  | Prompts::MsgBoxRtlReading,
                                              QString(), d->gridHost ? d->gridHost->window() : nullptr);
    }
    if (d->deleteAnswer != Prompts::IdYes) {
        d->state = stBrowse;
        d->applyColours();
        d->updateBar();
        return false;
    }
    return DeleteRecord();
}

bool CDataView::DeleteRecord()
{
    const bool asked = d->state == stDelete;
    if (!asked) {
        if (!CommandAllowed(cmdDelete) || !d->raiseCommand(cmdDelete))
            return false;
        if (d->ignoreDefault) {
            emit AfterCommandClick(cmdDelete);
            return true;
        }
        d->state = stDelete;
    }
    const int row = d->current;
    const QVariant key = d->keySlot >= 0 ? d->model->value(row, d->keySlot) : QVariant();
    RowWriter::Result r;
    if (!d->connection || isEmptyValue(key)) {
        r.error = QStringLiteral("كليد رديف معلوم نيست");
    } else {
        r = RowWriter::remove(d->connection->db(), targetOf(d.get()), key, rowValues(d.get(), row));
    }
    if (!r.ok) {
        d->state = stBrowse;
        d->applyColours();
        d->updateBar();
        d->showError(r.error);
        return false;
    }
    emit AfterSPExecute(wkDelete, r.command);
    emit AfterCommandClick(cmdDelete);
    d->model->removeDataRow(row);
    d->state = stBrowse;
    d->applyColours();
    const int next = d->model->dataRows() == 0 ? -1 : std::min(row, d->model->dataRows() - 1);
    d->setCurrent(next, true);
    return true;
}

bool CDataView::Save()
{
    if (d->state != stNew && d->state != stEdit)
        return false;
    if (!CommandAllowed(cmdSave))
        return false;
    if (d->grid)
        d->grid->commitEdit();
    if (!d->raiseCommand(cmdSave))
        return false;
    const int row = d->current;
    const int ran = d->state;
    if (d->ignoreDefault) {
        emit AfterCommandClick(cmdSave);
        d->state = stBrowse;
        d->backup.clear();
        d->applyLocks();
        d->applyColours();
        d->updateBar();
        FetchCurRecord();
        return true;
    }

    ValidationMessages messages;
    const Record values = d->recordOf(row);
    emit GetDataValidation(values, messages);
    QStringList lines;
    for (const auto &m : messages.items()) {
        Field *f = d->fields.Item(m.first);
        lines << (f ? f->Caption() + QStringLiteral(": ") : QString()) + m.second;
    }
    if (lines.isEmpty()) {
        for (const FieldBinding &b : d->bindings) {
            if (b.writeColumn.isEmpty())
                continue;
            const QVariant v = d->model->value(row, b.valueSlot);
            if (!b.field->AllowNulls() && isEmptyValue(v)) {
                lines << QStringLiteral("%1 وارد نشده است").arg(b.field->Caption());
                continue;
            }
            const auto n = toDecimal(v);
            const auto lo = toDecimal(b.field->MinValue());
            const auto hi = toDecimal(b.field->MaxValue());
            if (n && ((lo && *n < *lo) || (hi && *n > *hi))) {
                if (lo && hi)
                    lines << QStringLiteral("%1 بايد بين %2 و %3 باشد").arg(b.field->Caption(), lo->toString(), hi->toString());
                else if (lo)
                    lines << QStringLiteral("%1 نبايد كمتر از %2 باشد").arg(b.field->Caption(), lo->toString());
                else
                    lines << QStringLiteral("%1 نبايد بيشتر از %2 باشد").arg(b.field->Caption(), hi->toString());
            }
        }
    }
    if (!lines.isEmpty()) {
        d->showError(lines.join(u'\n'));
        return false;
    }

    RowWriter::Result r;
    const RowWriter::Target target = targetOf(d.get());
    const QVariantMap all = rowValues(d.get(), row);
    try {
        if (!d->connection)
            throw db::DbError(QStringLiteral("اتصال به پايگاه داده برقرار نيست"));
        if (ran == stNew) {
            r = RowWriter::insert(d->connection->db(), target, all);
        } else {
            QVariantMap changed;
            const QVariantList now = d->model->rowValues(row);
            auto put = [&](const QString &column, int slot) {
                if (slot < 0 || column.isEmpty() || same(column, d->keyColumn))
                    return;
                for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
                    if (same(it.key(), column))
                        return;
                }
                if (!sameValue(now.value(slot), d->backup.value(slot)))
                    changed.insert(column, now.value(slot));
            };
            for (const FieldBinding &b : d->bindings)
                put(b.writeColumn, b.valueSlot);
            const QVariant key = d->keySlot >= 0 ? d->backup.value(d->keySlot) : QVariant();
            if (isEmptyValue(key))
                throw db::DbError(QStringLiteral("كليد رديف معلوم نيست"));
            r = RowWriter::update(d->connection->db(), target, key, changed, all);
        }
    } catch (const db::DbError &e) {
        r.ok = false;
        r.error = e.message();
    }
    if (!r.ok) {
        d->showError(r.error);
        return false;
    }
    if (d->keySlot >= 0 && !isEmptyValue(r.key))
        d->model->setValue(row, d->keySlot, r.key);
    // The row as the database now holds it (keys, lookups, computed columns).
    if (d->builder && !d->keyColumn.isEmpty() && !isEmptyValue(r.key)) {
        try {
            const db::RecordSet rs = d->connection->db().query(d->builder->sqlForKey(d->keyColumn),
                                                              d->builder->paramsForKey(r.key));
            if (rs.rowCount() == 1)
                d->model->setRowValues(row, rs.row(0));
        } catch (const db::DbError &e) {
            qWarning().noquote() << "rowkit:" << e.message();
        }
    }
    emit AfterSPExecute(ran == stNew ? wkInsert : wkUpdate, r.command);
    emit AfterCommandClick(cmdSave);
    d->state = stBrowse;
    d->backup.clear();
    d->applyLocks();
    d->applyColours();
    d->updateBar();
    d->showCurrent();
    emit FillDetailsWithData(d->recordOf(d->current), d->storedRow(d->current));
    if (ran == stNew)
        d->refreshDetails();
    return true;
}

bool CDataView::Abort()
{
    if (d->state != stNew && d->state != stEdit)
        return false;
    if (d->grid)
        d->grid->cancelEdit();
    if (!d->raiseCommand(cmdAbort))
        return false;
    const int ran = d->state;
    int next = d->current;
    if (!d->ignoreDefault) {
        if (ran == stNew) {
            const int previous = d->backup.isEmpty() ? -1 : d->backup.first().toInt();
            d->model->removeDataRow(d->current);
            next = previous < d->model->dataRows() ? previous : d->model->dataRows() - 1;
        } else {
            d->model->setRowValues(d->current, d->backup);
        }
    }
    emit AfterCommandClick(cmdAbort);
    d->state = stBrowse;
    d->backup.clear();
    d->applyColours();
    ++d->moving;
    d->setCurrent(next, false);
    --d->moving;
    d->announceCurrent();
    return true;
}

bool CDataView::CanLostFocus() const
{
    if (d->state != stBrowse)
        return false;
    for (const QPointer<CDataView> &dv : std::as_const(d->details)) {
        if (dv && !dv->CanLostFocus())
            return false;
    }
    return true;
}

void CDataView::FetchCurRecord()
{
    if (!d->hasCurrentStored() || d->keySlot < 0 || !d->builder || !d->connection)
        return;
    const QVariant key = d->model->value(d->current, d->keySlot);
    try {
        const db::RecordSet rs = d->connection->db().query(d->builder->sqlForKey(d->keyColumn),
                                                          d->builder->paramsForKey(key));
        if (rs.rowCount() != 1)
            return;
        d->model->setRowValues(d->current, rs.row(0));
    } catch (const db::DbError &e) {
        d->showError(e.message());
        return;
    }
    d->showCurrent();
    emit FillDetailsWithData(d->recordOf(d->current), true);
}

void CDataView::SetDataSource(const db::RecordSet &rows)
{
    d->state = stBrowse;
    d->dataSource = true;
    QList<ValueKind> kinds;
    QList<RowModel::ColumnDef> defs;
    for (int c = 0; c < rows.columnCount(); ++c) {
        QMetaType type;
        for (int r = 0; r < rows.rowCount() && !type.isValid(); ++r) {
            const QVariant v = rows.value(r, c);
            if (!v.isNull())
                type = v.metaType();
        }
        kinds << valueKindOf(rows.columns().at(c), type);
        RowModel::ColumnDef def;
        def.key = rows.columns().at(c);
        def.caption = def.key;
        def.slot = c;
        defs << def;
    }
    d->model->setTrailingLine(false);
    d->model->setLayout(rows.columns(), kinds, defs);
    QList<QVariantList> data;
    data.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        data << rows.row(r);
    d->model->setRows(data);
    d->applied = false;
    d->bindings.clear();
    d->keySlot = -1;
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (rows.columns().at(c).endsWith(QLatin1String("SN"), Qt::CaseInsensitive)) {
            d->keySlot = c;
            break;
        }
    }
    if (d->grid && d->grid->model() != d->model)
        d->grid->setModel(d->model);
    if (d->grid) {
        for (int c = 0; c < d->model->columnCount(); ++c)
            d->grid->setColumnHidden(c, false);
    }
    d->refreshed = true;
    emit GetGridProperties();
    d->setCurrent(d->model->dataRows() > 0 ? 0 : -1, true);
}

int CDataView::DataRows() const
{
    d->model->fetchAll();
    return d->model->dataRows();
}

int CDataView::CurrentRow() const { return d->current; }

void CDataView::SetCurrentRow(int modelRow)
{
    if (d->state != stBrowse || modelRow == d->current)
        return;
    while (modelRow >= d->model->dataRows() && d->model->canFetchMore())
        d->model->fetchMore();
    if (modelRow < 0 || modelRow >= d->model->rowCount())
        return;
    if (!d->rowChange(d->current, modelRow))
        return;
    d->setCurrent(modelRow, true);
}

QString CDataView::CurrentKey() const
{
    if (d->keySlot < 0 || !d->storedRow(d->current))
        return {};
    return valueText(d->model->value(d->current, d->keySlot));
}

void CDataView::SetCurrentKey(const QString &key)
{
    const int row = GetKeyRow(key);
    if (row >= 0)
        SetCurrentRow(d->grid ? d->grid->modelRowOf(row) : row - 1);
}

Record CDataView::CurrentRecord() const { return d->recordOf(d->current); }

int CDataView::GetKeyRow(const QVariant &key) const
{
    if (d->keySlot < 0)
        return -1;
    const int fixed = d->grid ? d->grid->FixedRows() : 1;
    for (int r = 0;; ++r) {
        if (r >= d->model->dataRows()) {
            if (!d->model->canFetchMore())
                return -1;
            d->model->fetchMore();
            if (r >= d->model->dataRows())
                return -1;
        }
        if (sameValue(d->model->value(r, d->keySlot), key))
            return r + fixed;
    }
}

int CDataView::FilterRows(const QString &text, const QVariant &column)
{
    d->model->fetchAll();
    const QString t = text.trimmed();
    int shown = 0;
    QList<int> columns;
    if (column.isValid() && !column.isNull()) {
        if (column.metaType().id() == QMetaType::QString) {
            if (Field *f = d->fields.Item(column.toString())) {
                if (const FieldBinding *b = d->bindingOf(f))
                    columns << (b->displayColumn >= 0 ? b->displayColumn : b->valueColumn);
            } else {
                const int c = d->model->columnOf(column.toString());
                if (c >= 0)
                    columns << c;
            }
        } else if (d->grid) {
            columns << d->grid->modelColOf(column.toInt());
        }
    }
    if (columns.isEmpty()) {
        for (int c = 0; c < d->model->columnCount(); ++c) {
            if (!d->grid || !d->grid->isColumnHidden(c))
                columns << c;
        }
    }
    for (int r = 0; r < d->model->dataRows(); ++r) {
        bool match = t.isEmpty();
        for (int c : columns) {
            if (match)
                break;
            match = d->model->displayText(r, c).contains(t, Qt::CaseInsensitive);
        }
        if (d->grid)
            d->grid->setRowHidden(r, !match);
        if (match)
            ++shown;
    }
    return shown;
}

QString CDataView::FieldText(const QVariant &field, int gridRow) const
{
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    while (row >= d->model->dataRows() && d->model->canFetchMore())
        d->model->fetchMore();
    if (Field *f = d->fieldOf(field))
        return d->fieldText(f, row);
    const int slot = d->slotOf(field);
    return slot >= 0 ? valueText(d->model->value(row, slot)) : QString();
}

void CDataView::SetFieldText(const QVariant &field, int gridRow, const QString &text)
{
    Field *f = d->fieldOf(field);
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    if (!f || row != d->current || !EditStarted()) {
        qWarning() << "rowkit: SetFieldText outside the row being edited";
        return;
    }
    f->SetText(text);
}

QVariant CDataView::FieldValue(const QVariant &field, int gridRow) const
{
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    while (row >= d->model->dataRows() && d->model->canFetchMore())
        d->model->fetchMore();
    if (Field *f = d->fieldOf(field))
        return d->fieldValue(f, row);
    const int slot = d->slotOf(field);
    return slot >= 0 ? d->model->value(row, slot) : QVariant();
}

void CDataView::SetFieldValue(const QVariant &field, int gridRow, const QVariant &value)
{
    Field *f = d->fieldOf(field);
    const int row = gridRow - (d->grid ? d->grid->FixedRows() : 1);
    if (!f || row != d->current || !EditStarted()) {
        qWarning() << "rowkit: SetFieldValue outside the row being edited";
        return;
    }
    d->setFieldValue(f, row, value, true);
}

void CDataView::IgnoreDefaultAction() { d->ignoreDefault = true; }

void CDataView::PrintGrid(bool withParent)
{
    Q_UNUSED(withParent);
    if (printHandler()) {
        printHandler()(*this);
        return;
    }
    Prompts::messageBox(QStringLiteral("چاپ فهرست هنوز آماده نشده است"),
                        Prompts::Information | Prompts::MsgBoxRtlReading, QString(),
                        d->gridHost ? d->gridHost->window() : nullptr);
}

bool CDataView::PrintWithParent() const { return d->printWithParent; }
void CDataView::SetPrintWithParent(bool on) { d->printWithParent = on; }
void CDataView::setPrintGridHandler(PrintGridHandler handler) { printHandler() = std::move(handler); }

void CDataView::ShowFilter()
{
    if (filterHandler())
        filterHandler()(*this);
}

void CDataView::setFilterHandler(FilterHandler handler) { filterHandler() = std::move(handler); }

QObject *CDataView::FilterCtrl()
{
    if (!d->filterCtrl && filterFactory())
        d->filterCtrl = filterFactory()(*this);
    return d->filterCtrl;
}

void CDataView::setFilterControlFactory(FilterControlFactory factory) { filterFactory() = std::move(factory); }

QString CDataView::id() const
{
    if (!d->settingId.isEmpty())
        return d->settingId;
    QString owner = QStringLiteral("DataView");
    if (d->gridHost) {
        const QWidget *w = d->gridHost->window();
        owner = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }
    return owner + u'.' + d->table;
}

QString CDataView::SettingID() const { return d->settingId; }
void CDataView::SetSettingID(const QString &id) { d->settingId = id; }
int CDataView::FetchInterval() const { return d->fetchInterval; }
void CDataView::SetFetchInterval(int rows) { d->fetchInterval = std::max(0, rows); }
bool CDataView::CellTextInTooltip() const { return d->tooltips; }

void CDataView::SetCellTextInTooltip(bool on)
{
    d->tooltips = on;
    if (d->grid)
        d->grid->SetCellTextInTooltip(on);
}

bool CDataView::Enabled() const { return d->enabled; }

void CDataView::SetEnabled(bool enabled)
{
    d->enabled = enabled;
    if (d->grid)
        d->grid->setEnabled(enabled);
    if (d->detailHost)
        d->detailHost->setEnabled(enabled);
    if (d->bar)
        d->bar->setEnabled(enabled);
    d->updateBar();
}

QColor CDataView::DetailsNormalColor() const { return d->normalColor; }
void CDataView::SetDetailsNormalColor(const QColor &c) { d->normalColor = c; d->applyColours(); }
QColor CDataView::DetailsDeleteColor() const { return d->deleteColor; }
void CDataView::SetDetailsDeleteColor(const QColor &c) { d->deleteColor = c; }
QColor CDataView::DetailsEditColor() const { return d->editColor; }
void CDataView::SetDetailsEditColor(const QColor &c) { d->editColor = c; }
QColor CDataView::DetailsNewColor() const { return d->newColor; }
void CDataView::SetDetailsNewColor(const QColor &c) { d->newColor = c; }
QColor CDataView::DetailBackGround() const { return d->background; }
void CDataView::SetDetailBackGround(const QColor &c) { d->background = c; d->applyColours(); }
QColor CDataView::FilterBackColor() const { return d->filterColor; }
void CDataView::SetFilterBackColor(const QColor &c) { d->filterColor = c; }
int CDataView::BatchModify() const { return d->batchModify; }
void CDataView::SetBatchModify(int mode) { d->batchModify = mode; }
QString CDataView::BatchSaveQuestion() const { return d->batchSaveQuestion; }
void CDataView::SetBatchSaveQuestion(const QString &q) { d->batchSaveQuestion = q; }
QString CDataView::BatchAbortQuestion() const { return d->batchAbortQuestion; }
void CDataView::SetBatchAbortQuestion(const QString &q) { d->batchAbortQuestion = q; }
QColor CDataView::BatchDeleteColor() const { return d->batchDeleteColor; }
void CDataView::SetBatchDeleteColor(const QColor &c) { d->batchDeleteColor = c; }
QColor CDataView::BatchUpdateColor() const { return d->batchUpdateColor; }
void CDataView::SetBatchUpdateColor(const QColor &c) { d->batchUpdateColor = c; }
QColor CDataView::BatchInsertColor() const { return d->batchInsertColor; }
void CDataView::SetBatchInsertColor(const QColor &c) { d->batchInsertColor = c; }

} // namespace rowkit
