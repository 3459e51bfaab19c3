// The data view's rows: field values, controls, the current row and editing in the grid.

#include "platform/rowkit/DataView.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "db/NumberFormat.h"
#include "platform/rowkit/CommandStyle.h"
#include "platform/rowkit/ComboSearch.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataViewPrivate.h"
#include "platform/rowkit/DateEntry.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/RowWriter.h"
#include "platform/rowkit/TableCatalog.h"
#include "platform/rowkit/Viewer.h"
#include "platform/rowkit/WriteFailure.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rowkit {

// Keeps a data view's rows, field controls and grid cells in step while the user browses, enters
// or edits. Field bindings tie each field to its model slots and grid columns. Typed text goes
// through takeTyped or gridEdit: a readable value reaches the row model through setFieldValue, and
// anything else waits in the shared invalid map, from which invalidMessages words its complaints.
// The state variable decides what may be changed, current names the row being worked on, and the
// moving counter lets the view change rows itself without rowChange trying to save or ask. Master
// and detail views are linked through refreshDetails, settleEdits and hasUnsavedEdits.
const FieldBinding *CDataView::Private::bindingOf(const Field *field) const
{
    for (const FieldBinding &b : bindings) {
        if (b.field == field)
            return &b;
    }
    return nullptr;
}

// Value and display columns lead to the same binding, so a click on either finds the field. The
// pointer refers into bindings and holds only as long as that list is not changed.
const FieldBinding *CDataView::Private::bindingOfColumn(int column) const
{
    // A binding without a display column holds a negative number there, so a search for -1 would
    // match the wrong field.
    if (column < 0)
        return nullptr;
    for (const FieldBinding &b : bindings) {
        if (b.valueColumn == column || b.displayColumn == column)
            return &b;
    }
    return nullptr;
}

// A string is looked up as a field name; anything else must convert to a grid column number. Null
// comes back for text-free input that is no number and for a column no binding claims.
Field *CDataView::Private::fieldOf(const QVariant &nameOrIndex) const
{
    if (nameOrIndex.metaType().id() == QMetaType::QString)
        return fields.Item(nameOrIndex.toString());
    bool ok = false;
    const int gridCol = nameOrIndex.toInt(&ok);
    if (!ok)
        return nullptr;
    // Without a grid the number counts from 1, so 3 means model column 2. With a grid, the grid
    // does the mapping itself.
    const int c = grid ? grid->modelColOf(gridCol) : gridCol - 1;
    const FieldBinding *b = bindingOfColumn(c);
    return b ? b->field : nullptr;
}

// Takes the same two kinds of argument as fieldOf but ends at a model slot, so a name can reach a
// slot that no field is bound to. -1 means nothing was found.
int CDataView::Private::slotOf(const QVariant &nameOrIndex) const
{
    if (nameOrIndex.metaType().id() == QMetaType::QString)
        return model->slotOf(nameOrIndex.toString());
    bool ok = false;
    const int gridCol = nameOrIndex.toInt(&ok);
    if (!ok)
        return -1;
    const int c = grid ? grid->modelColOf(gridCol) : gridCol - 1;
    // columnDefs().at() requires an index in range, and the caller's number may lie outside it.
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

// Text for showing a field: the display column's text comes first, then the number format if the
// field has one and the value reads as a decimal, then the plain value text. A row outside the
// data rows, such as the entry line, gives an empty string.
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

// Writes a value into the row and keeps the display text beside it in step. Rows outside the data
// rows and fields without a binding are ignored silently. showInControl is for values that do not
// come from the control itself; it also drops a pending text in error, but just for the current
// row.
void CDataView::Private::setFieldValue(Field *field, int row, const QVariant &valueIn, bool showInControl)
{
    const FieldBinding *b = bindingOf(field);
    if (!b || row < 0 || row >= model->dataRows())
        return;
    QVariant value = valueIn;
    // Date text is brought to the form compose8 builds before it is stored, so slashed and compact
    // spellings of one day end up equal. Text that does not parse is stored as it came.
    if (field->IsDate() && value.metaType().id() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (!t.isEmpty()) {
            if (const auto d = jalali::parseSlashOrCompact(t))
                value = jalali::compose8(*d);
        }
    }
    model->setValue(row, b->valueSlot, value);
    // The row holds the shown text in a slot of its own, which would go on showing the old item if
    // only the value were written. The text comes from the combo's list; a value the list does not
    // have leaves it blank.
    if (b->displaySlot >= 0) {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(field->Component())) {
            const int i = ComboSearch::indexOfValue(combo, value);
            if (i >= 0)
                text = combo->itemText(i);
        }
        model->setValue(row, b->displaySlot, isEmptyValue(value) ? QVariant() : QVariant(text));
    }
    if (showInControl && row == current) {
        // A value the program sets replaces a text in error.
        invalid.remove(field);
        if (grid) {
            grid->ClearCellError(row, b->valueColumn);
            grid->ClearCellError(row, b->displayColumn);
        }
        if (field->Component()) {
            panel->setInvalid(field->Component(), false);
            panel->show(field->Component(), model->value(row, b->valueSlot), presentationOf(field));
        }
    }
}

// Collects a row by name for signal handlers: bound fields first, then the model slots not yet
// named. An invalid row still yields the full set of names, with null values, so a handler can
// rely on the names being there.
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
        // Names are compared without case: with a field "Code" and a slot key "CODE", the record
        // has one entry, under "Code".
        if (names.contains(keys.at(s), Qt::CaseInsensitive))
            continue;
        names << keys.at(s);
        values << (valid ? model->value(row, s) : QVariant());
    }
    return Record(names, values);
}

// Gives a field its control. A control passed in is adopted and watched; otherwise one is made
// from kindText. Blank or unreadable text, or the kind None, leaves the field without a component,
// which the other methods check for.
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
    // A field without a name of its own takes its key column as object name, so the widget can
    // still be found by name.
    if (w)
        w->setObjectName(field->FieldName().isEmpty() ? field->Spec().keyColumn : field->FieldName());
    field->setComponent(w, *kind);
}

void CDataView::Private::bindCombos()
{
    // Set before the signals go out, so code run by a handler already sees the combos as bound.
    combosBound = true;
    for (const auto &f : fields) {
        if (!f->HasCombo() || !f->Component())
            continue;
        // Cleared before each signal and read after it: a handler that fills the list itself sets
        // the flag during the emit and fillCombo is skipped. Clearing it again afterwards keeps
        // one field's answer from leaking into a later command.
        ignoreDefault = false;
        emit q->BindDBComponent(f->Component());
        if (!ignoreDefault)
            fillCombo(f.get());
        ignoreDefault = false;
    }
}

// Loads a combo from the field's list table, then shows the current row's value in it again. A
// field without a combo, list table or connection is left alone, and a database error is shown to
// the user instead of being passed on.
void CDataView::Private::fillCombo(Field *field)
{
    auto *combo = qobject_cast<QComboBox *>(field->Component());
    if (!combo || field->listTable.isEmpty() || !connection)
        return;
    try {
        const QString sql = field->listExpression.isEmpty()
            ? SelectBuilder::listSql(field->listTable, field->listKey, field->listColumn, field->ComboWhereCondition(),
                                     field->ComboOrderBy())
            : SelectBuilder::expressionListSql(field->listTable, field->lookupAlias, field->listKey,
                                               field->listExpression, field->ComboWhereCondition(),
                                               field->ComboOrderBy());
        // A field that writes a text column stores the list's own value as
        // it reads ("1" stays "1"), whatever the list's column is named.
        const FieldBinding *written = bindingOf(field);
        const bool intoText = written && written->column && written->column->type == db::ColumnInfo::Type::Text;
        const QString listKey = field->listKey;
        ComboSearch::Source source{sql, field->ComboWhereParams(), QString(), QString(), nullptr, nullptr};
        // Turns the key as read into the type the row holds, since a selected item's key becomes
        // the field's value. Both captures are copies, so the function does not depend on this
        // method's locals after source is moved away.
        source.keyOf = [intoText, listKey](const QVariant &read) {
            QVariant key = read;
            // An integer column named ...ID (a company number, a user) stays
            // an integer; decimal keys become Key.
            const int type = key.metaType().id();
            const bool integer = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                || type == QMetaType::ULongLong;
            if (intoText) {
                // Null stays null here; turned into text it would look like a value that is merely
                // blank.
                key = key.isNull() ? QVariant() : QVariant(valueText(key));
            } else if (!integer
                       && (listKey.endsWith(QLatin1String("SN"), Qt::CaseInsensitive)
                           || listKey.endsWith(QLatin1String("ID"), Qt::CaseInsensitive))) {
                if (const auto k = Key::fromVariant(key))
                    key = QVariant::fromValue(*k);
            }
            return key;
        };
        source.textOf = [](const QVariant &shown) { return valueText(shown); };
        ComboSearch::fill(combo, connection, std::move(source));
    } catch (const db::DbError &e) {
        showError(e.message());
        return;
    }
    // Refilling the list disturbs what the combo had selected, so the row's value is shown once
    // more. The binding is searched again because this step needs the value slot, whatever the
    // list was filled from.
    if (const FieldBinding *b = bindingOf(field)) {
        if (current >= 0 && current < model->dataRows())
            panel->show(combo, model->value(current, b->valueSlot), presentationOf(field));
    }
}

// Repaints the controls from the model. With no valid current row they are given null values, so
// nothing of the previous row stays on the screen.
void CDataView::Private::showCurrent()
{
    // The controls show the row's values again: texts in error are gone.
    clearInvalid();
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
    // A joined list counts as changeable though it writes no column of its own. Disabled fields
    // and those that only show a name stay closed in every state.
    if ((b.writeColumn.isEmpty() && !b.joinedList) || !b.field->Component() || b.field->Kind().disabled
        || b.field->ShowsName())
        return false;
    return (state == stNew && !b.field->LockInsert()) || (state == stEdit && !b.field->LockUpdate());
}

// Carries a change in a control into the current row, and acts only while a row is being entered
// or edited. The loop does not stop at the first match, so several fields bound to one control are
// all updated.
void CDataView::Private::onControlChanged(QWidget *control)
{
    if (state != stNew && state != stEdit)
        return;
    for (const FieldBinding &b : bindings) {
        if (b.field->Component() != control || !controlOpen(b, state))
            continue;
        if (DetailPanel::typeOf(control) == ComponentKind::TextBox) {
            // The text as typed: a value once it reads as one, else the field
            // stays in error until it does (marked when the user leaves it).
            if (takeTyped(b.field, DetailPanel::typedText(control)))
                panel->setInvalid(control, false);
            continue;
        }
        // A combo with no item selected has no key to offer, so the row keeps the value it had.
        if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->currentIndex() < 0)
            continue;
        const auto v = DetailPanel::read(control, presentationOf(b.field));
        if (v)
            setFieldValue(b.field, current, *v, false);
    }
}

// Marks a text in error once the user leaves the control, rather than while it is still half
// typed.
void CDataView::Private::onControlLeft(QWidget *control)
{
    for (const FieldBinding &b : bindings) {
        if (b.field->Component() != control)
            continue;
        if (invalid.contains(b.field)) {
            panel->setInvalid(control, true);
            continue;
        }
        // A date or an amount typed in a box reads as the box shows it once
        // left: "14050923" as "1405/09/23", "120000000" as "120,000,000".
        if ((state == stNew || state == stEdit) && DetailPanel::typeOf(control) == ComponentKind::TextBox) {
            const Presentation p = presentationOf(b.field);
            const QVariant v = fieldValue(b.field, current);
            if (p.date || groupedText(v))
                panel->show(control, v, p);
        }
    }
}

// Reads typed text as a value of the field and stores it in the current row. On failure the text
// goes into invalid, the row's stored value is not touched and false is returned. A later success
// removes that entry again.
bool CDataView::Private::takeTyped(Field *field, const QString &text, bool showInControl)
{
    const FieldBinding *b = bindingOf(field);
    if (!b)
        return false;
    const Presentation p = presentationOf(field);
    // Stays unset when the text is no value. An empty value is different: it is set, and is stored
    // like any other.
    std::optional<QVariant> v;
    if (p.date) {
        const DateEntry::Reading r = DateEntry::read(text);
        if (r.state != DateEntry::Reading::Invalid)
            v = QVariant(r.state == DateEntry::Reading::Valid ? r.compact() : QString::fromLatin1(""));
    } else {
        v = fromUserText(text, p.kind, p.scale);
    }
    // The field's own check is not asked about empty values, so a field can be cleared even if its
    // check accepts nothing but listed values.
    if (v && !isEmptyValue(*v) && field->typedValueCheck() && !field->typedValueCheck()(*v))
        v.reset();
    if (!v) {
        invalid.insert(field, text);
        // The row shows the text as typed, never the value it held before.
        if (grid && current >= 0)
            grid->SetCellError(current, b->displayColumn >= 0 ? b->displayColumn : b->valueColumn, text);
        return false;
    }
    invalid.remove(field);
    if (grid) {
        grid->ClearCellError(current, b->valueColumn);
        grid->ClearCellError(current, b->displayColumn);
    }
    setFieldValue(field, current, *v, showInControl);
    return true;
}

void CDataView::Private::clearInvalid()
{
    // The marks are taken off the controls first, because the map's keys are what says which
    // controls carry one.
    for (auto it = invalid.cbegin(); it != invalid.cend(); ++it)
        panel->setInvalid(it.key()->Component(), false);
    invalid.clear();
    if (grid)
        grid->ClearCellErrors();
}

// Builds one line for each field whose text is in error, in the order of the bindings, and marks
// its control on the way. An empty list means no text is pending.
QStringList CDataView::Private::invalidMessages()
{
    QStringList lines;
    for (const FieldBinding &b : bindings) {
        const auto it = invalid.constFind(b.field);
        if (it == invalid.cend())
            continue;
        panel->setInvalid(b.field->Component(), true);
        const Presentation p = presentationOf(b.field);
        const QString caption = b.field->Caption().trimmed();
        const QString typed = it.value().trimmed();
        if (p.date)
            lines << QStringLiteral("«%1»: تاريخ «%2» معتبر نيست").arg(caption, typed);
        else if (b.field->typedValueCheck() && fromUserText(typed, p.kind, p.scale))
            lines << QStringLiteral("«%1»: «%2» در فهرست نيست").arg(caption, typed);
        else if (p.kind == ValueKind::Integer)
            lines << QStringLiteral("«%1»: «%2» عدد صحيح معتبر نيست").arg(caption, typed);
        else if (NumberFormat::parseUserNumber(typed) && p.scale >= 0)
            lines << QStringLiteral("«%1»: «%2» بيش از %3 رقم اعشار دارد").arg(caption, typed).arg(p.scale);
        else if (b.field->HasCombo() || !b.field->optionCaptions().isEmpty())
            lines << QStringLiteral("«%1»: «%2» در فهرست نيست").arg(caption, typed);
        else
            lines << QStringLiteral("«%1»: «%2» عدد معتبر نيست").arg(caption, typed);
    }
    return lines;
}

// Tells whether the user is the one to supply this column. The view's key and link columns are
// not, nor are fields locked for the present state. With a control, its enabled state decides;
// without one, the field must be editable in the grid.
bool CDataView::Private::userEditable(const FieldBinding &b) const
{
    if (b.writeColumn.isEmpty() || b.field->Kind().disabled || same(b.writeColumn, keyColumn)
        || same(b.writeColumn, linkColumn))
        return false;
    if ((state == stNew && b.field->LockInsert()) || (state == stEdit && b.field->LockUpdate()))
        return false;
    if (b.field->Component())
        return b.field->Component()->isEnabled();
    return editInGrid && b.field->InGrid();
}

// Checks the row's written columns before saving and returns the messages, at most one per field,
// since every fault ends the work on that field. Fields that write no column are passed over.
QStringList CDataView::Private::valueFaults(int row) const
{
    QStringList lines;
    for (const FieldBinding &b : bindings) {
        if (b.writeColumn.isEmpty())
            continue;
        const QString caption = b.field->Caption().trimmed();
        const QVariant v = model->value(row, b.valueSlot);
        // Required: marked so by the screen, or a column the database needs
        // a value in and the user is the one to give it.
        const bool schemaRequired = b.column && b.column->notNull && !b.column->hasDefault && userEditable(b);
        // A field without a caption of its own is named as the database's
        // refusal of the same fault would name it.
        const auto unnamed = [&](db::DbError::Kind kind) {
            return WriteFailure::message(connection, db::DbError(kind, bare(table), b.writeColumn));
        };
        if (isEmptyValue(v)) {
            if (!b.field->AllowNulls() || schemaRequired)
                lines << (b.field->HasCaption() ? QStringLiteral("%1 وارد نشده است").arg(caption)
                                                : unnamed(db::DbError::Kind::NotNull));
            continue;
        }
        // The database keeps no more than the column's length (SQLite does
        // not check it itself).
        if (b.column && b.column->type == db::ColumnInfo::Type::Text && b.column->length > 0
            && v.metaType().id() == QMetaType::QString && v.toString().size() > b.column->length) {
            lines << (b.field->HasCaption()
                          ? QStringLiteral("«%1» بيش از %2 حرف است").arg(caption).arg(b.column->length)
                          : unnamed(db::DbError::Kind::TooLong));
            continue;
        }
        const auto n = toDecimal(v);
        const auto lo = toDecimal(b.field->MinValue());
        const auto hi = toDecimal(b.field->MaxValue());
        // The range test needs a value that reads as a decimal and at least one bound; either
        // bound may be missing.
        if (!n || (!lo && !hi))
            continue;
        const bool exclusive = b.field->MinExclusive();
        // MinExclusive touches just the lower bound: with a minimum of 0, the value 0 is a fault
        // if exclusive and passes if not. The upper bound itself is always allowed.
        const bool low = lo && (exclusive ? *n <= *lo : *n < *lo);
        if (!low && !(hi && *n > *hi))
            continue;
        // With bounds 1 and 10, both inclusive, a value of 0 or 11 gives the same "between"
        // message. An exclusive minimum cannot be worded that way, so the side that failed is
        // named instead.
        if (lo && hi && !exclusive)
            lines << QStringLiteral("%1 بايد بين %2 و %3 باشد").arg(caption, lo->toString(), hi->toString());
        else if (low && exclusive)
            lines << QStringLiteral("%1 بايد بيشتر از %2 باشد").arg(caption, lo->toString());
        else if (low)
            lines << QStringLiteral("%1 نبايد كمتر از %2 باشد").arg(caption, lo->toString());
        else
            lines << QStringLiteral("%1 نبايد بيشتر از %2 باشد").arg(caption, hi->toString());
    }
    return lines;
}

// Opens or locks the controls for the present state. Outside entry and editing all of them are
// locked, so this has to run again whenever state or row changes, as setCurrent does.
void CDataView::Private::applyLocks()
{
    for (const FieldBinding &b : bindings) {
        QWidget *c = b.field->Component();
        if (!c)
            continue;
        const bool open = (state == stNew && !b.field->LockInsert()) || (state == stEdit && !b.field->LockUpdate());
        panel->setLocked(c, !open || (b.writeColumn.isEmpty() && !b.joinedList) || b.field->ShowsName());
    }
}

// Maps a command to the access bits it needs. Save and abort end either an entry or an edit, so
// one of the two rights is enough. Moving between rows needs no right, and an unknown command is
// refused.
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
    // Commands without an entry in either map count as enabled and visible.
    return enabled && q->CommandAllowed(command) && commandEnabled.value(command, true)
        && commandVisible.value(command, true);
}

void CDataView::Private::updateBar()
{
    if (!bar)
        return;
    // The first test uses access rights and visibility, the second whether the command can be used
    // at this moment, including the view's own enabled state.
    bar->update([this](int c) { return maskAllows(c) && commandVisible.value(c, true); },
                [this](int c) { return userAllowed(c); });
}

bool CDataView::Private::offersEntryLine() const
{
    return editInGrid && !rawQuery && !dataSource && maskAllows(cmdNew) && commandEnabled.value(cmdNew, true)
        && commandVisible.value(cmdNew, true);
}

// Adds or removes the entry line when the rights or switches behind offersEntryLine have changed.
// It waits for browsing, so the line does not come or go under a row being worked on.
void CDataView::Private::updateEntryLine()
{
    if (!refreshed || dataSource || state != stBrowse)
        return;
    const bool on = offersEntryLine();
    if (on == model->trailingLine())
        return;
    // The entry line comes after every row.
    if (on)
        model->reachEnd();
    model->setTrailingLine(on);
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

// Makes a row current and brings grid, controls, locks and bar in line with it. A row past the end
// becomes the last one, which is -1 when the model is empty. It asks nothing about unsaved edits,
// and showCurrent drops texts in error, so callers settle those first.
void CDataView::Private::setCurrent(int row, bool notify)
{
    if (row >= model->rowCount())
        row = model->rowCount() - 1;
    current = row;
    if (grid && grid->model() == model) {
        // Selecting in the grid can come back here as a row change. While moving is above zero,
        // rowChange and beginGridEdit agree at once. It is a counter because such moves can nest,
        // as when a save in rowChange sets the current row.
        ++moving;
        if (row < 0) {
            grid->selectionModel()->clearCurrentIndex();
            grid->clearSelection();
        } else {
            // The user's column is kept if it can be seen; otherwise the first visible one is
            // taken, as a hidden column would leave the current cell out of sight.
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

// The signal goes out before the details refresh, so handlers have seen the new row by the time
// the detail views reload.
void CDataView::Private::announceCurrent()
{
    emit q->FillDetailsWithData(recordOf(current), storedRow(current));
    refreshDetails();
}

void CDataView::Private::refreshDetails()
{
    for (const QPointer<CDataView> &dv : std::as_const(details)) {
        // A detail view may have been destroyed, which empties its QPointer, or may be done; both
        // are passed over.
        if (dv && !dv->d->done)
            dv->Refresh();
    }
}

// Announces a command and returns false if a handler cancelled it. ignoreDefault is left as the
// handler set it, so the caller must read it before another command is raised.
bool CDataView::Private::raiseCommand(int command)
{
    ignoreDefault = false;
    bool cancel = false;
    emit q->CommandClick(command, cancel);
    return !cancel;
}

// Decides whether a cell may open for editing, from the binding, the access rights and the locks.
// The entry line and a row being entered need the insert right, other rows the update right.
bool CDataView::Private::editable(int row, int column) const
{
    const FieldBinding *b = bindingOfColumn(column);
    // A pick column opens for its "..." also over a joined or computed value
    // that it does not write: the picker fills the columns it writes. So
    // does a list over a joined row, where the cell has the list to open.
    const bool picks = grid && grid->ColComboList(grid->gridColOf(column)) == QLatin1String("...");
    const bool joinedList = b && b->joinedList && gridEditor(column);
    if (!b || (b->writeColumn.isEmpty() && !picks && !joinedList) || b->field->Kind().disabled || b->field->ShowsName()
        || dataSource || rawQuery)
        return false;
    const int eff = effectiveAccess();
    const bool newRow = model->isTrailing(row) || (state == stNew && row == current);
    // Without editing in the grid, a cell opens only in the current row and only once entry or
    // editing has been started by a command.
    if (!editInGrid) {
        if (row != current || (state != stNew && state != stEdit))
            return false;
    }
    if (newRow)
        return (eff & accInsert) && !b->field->LockInsert();
    return (eff & accUpdate) && !b->field->LockUpdate();
}

// Starts the edit a touched cell calls for: the entry line runs the new command, another row is
// made current and then edited. During an edit only the current row is accepted, and false keeps
// the cell closed.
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

// Takes a value from a cell editor into the row, starting an edit first if the view is browsing.
// Returning true means the cell's input was taken, which includes text kept as an error; false
// means the cell cannot be edited now.
bool CDataView::Private::gridEdit(int row, int column, const QVariant &value)
{
    if (state == stBrowse && !beginGridEdit(row))
        return false;
    // Tested again after beginGridEdit, because the command it runs may have changed both state
    // and current row.
    if (row != current || (state != stNew && state != stEdit))
        return false;
    const FieldBinding *b = bindingOfColumn(column);
    if (!b || (b->writeColumn.isEmpty() && !b->joinedList))
        return false;
    Field *f = b->field;
    const RowModel::ColumnDef &def = model->columnDefs().at(column);
    // A text that is no value of the field stays in the cell, marked, and
    // keeps the row from being saved.
    const auto keepTyped = [&](const QString &typed) {
        invalid.insert(f, typed);
        if (grid)
            grid->SetCellError(row, column, typed);
        return true;
    };
    QVariant v = value;
    if (f->HasCombo() && (column == b->displayColumn || b->displayColumn < 0)) {
        if (value.metaType().id() == QMetaType::QString) {
            // Text typed into the cell: the combo item showing it (or, from
            // the cell's own list, the item whose value it is).
            auto *combo = qobject_cast<QComboBox *>(f->Component());
            int i = combo ? ComboSearch::indexOfText(combo, value.toString().trimmed()) : -1;
            // Tried only when no item shows the typed text: the items' stored values are compared
            // instead.
            for (int j = 0; combo && i < 0 && j < combo->count(); ++j) {
                if (sameValue(combo->itemData(j), value))
                    i = j;
            }
            // Blank text is no error; it falls through and clears the field.
            if (i < 0 && !value.toString().trimmed().isEmpty())
                return keepTyped(value.toString());
            v = i >= 0 ? combo->itemData(i) : QVariant();
        }
    } else if (def.display == RowModel::ColumnDef::Option) {
        // An option taken from the cell's list comes as its value; typed,
        // as its caption or its number.
        const QString t = value.toString().trimmed();
        // With an option base of 1 and captions A, B, C, typing "B" finds index 1 and stores 2;
        // typing "2" stores 2 as well, through the number branch.
        const int i = def.options.indexOf(t);
        if (value.metaType().id() != QMetaType::QString)
            v = isEmptyValue(value) ? QVariant() : value;
        else if (i >= 0)
            v = QVariant::fromValue(qint64(def.optionBase + i));
        else if (const auto n = fromUserText(t, ValueKind::Integer))
            v = *n;
        else
            return keepTyped(value.toString());
    } else if (def.display == RowModel::ColumnDef::Check) {
        v = value;
    } else {
        // takeTyped has stored the value by the time it returns true, so this branch leaves
        // without the common ending below. On failure keepTyped marks the very cell that was
        // edited.
        if (!takeTyped(f, value.toString()))
            return keepTyped(value.toString());
        if (grid)
            grid->ClearCellError(row, column);
        return true;
    }
    invalid.remove(f);
    if (grid)
        grid->ClearCellError(row, column);
    // The value came from the grid, so the field's control is told to show it too.
    setFieldValue(f, row, v, true);
    return true;
}

// Finds the list a cell opens: the shared option list for an option column, or the field's own
// combo. Null means the cell gets no list from here. For a field with a display column, only that
// column offers its combo.
QWidget *CDataView::Private::gridEditor(int column) const
{
    const FieldBinding *b = bindingOfColumn(column);
    if (b && column >= 0 && column == b->displayColumn
        && model->columnDefs().at(column).display == RowModel::ColumnDef::Option)
        return optionEditor(*b);
    if (!b || !b->field->HasCombo())
        return nullptr;
    if (b->displayColumn >= 0 && column != b->displayColumn)
        return nullptr;
    // A made combo that has no detail panel to live in edits in the cell.
    if (b->field->Kind().type == ComponentKind::DataCombo && !detailHost)
        return b->field->Component();
    return nullptr;
}

// Refills one shared list for the column about to open, so its contents are good only until the
// next call. The list is created on first use, with gridHost as its parent.
QWidget *CDataView::Private::optionEditor(const FieldBinding &b) const
{
    if (!optionList) {
        optionList = new QComboBox(gridHost);
        optionList->setObjectName(QStringLiteral("optionList"));
        optionList->hide();
    }
    // An option its frame keeps disabled (a reserved code) is not offered.
    const QList<QRadioButton *> radios =
        b.field->Component() ? b.field->Component()->findChildren<QRadioButton *>() : QList<QRadioButton *>();
    const QStringList captions = b.field->optionCaptions();
    // Clearing and refilling would otherwise send selection changes as if the user had picked
    // something.
    const QSignalBlocker block(optionList);
    optionList->clear();
    for (int i = 0; i < captions.size(); ++i) {
        if (i < radios.size() && !radios.at(i)->isEnabled())
            continue;
        // The value is taken from the caption's position, not the item's: with base 1 and the
        // second of three options disabled, the items carry 1 and 3.
        optionList->addItem(captions.at(i), QVariant::fromValue(qint64(b.field->OptionBase() + i)));
    }
    // A combo box selects the first item added to an empty list; -1 keeps that from passing as a
    // choice.
    optionList->setCurrentIndex(-1);
    return optionList;
}

// Asks whether the current row may be left. False keeps the user where he is.
bool CDataView::Private::rowChange(int from, int to)
{
    Q_UNUSED(from);
    if (moving)
        return true;
    if (state == stBrowse) {
        // A detail row being entered or edited belongs to the master's
        // current row: the user says what becomes of it before the master
        // moves, whether he clicks or uses the navigation bar.
        for (const QPointer<CDataView> &dv : std::as_const(details)) {
            if (dv && !dv->d->done && !dv->d->settleEdits())
                return false;
        }
        return true;
    }
    if ((state == stNew || state == stEdit) && editInGrid) {
        // The row being entered must be finished before another can be started from the entry
        // line.
        if (model->isTrailing(to) && state == stNew)
            return false;
        // Saving can itself move the current row, and that move must not lead to another save from
        // in here.
        ++moving;
        const bool ok = q->RunCommand(cmdSave);
        --moving;
        return ok;
    }
    // Edits made outside the grid are not saved by moving away; the user has to save or abort
    // them.
    return false;
}

// Runs a navigation command. A cancelled command or a refused row change returns false without
// AfterCommandClick; a handler that sets ignoreDefault suppresses the move, but the signal still
// follows.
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
            // Rows are loaded in portions, so at the last loaded row more are fetched first;
            // otherwise next would stop there although the query has further rows.
            if (current + 1 >= model->dataRows() && model->canFetchMore())
                model->fetchMore();
            row = std::min(current + 1, model->dataRows() - 1);
            break;
        case cmdLast:
            model->reachEnd();
            row = model->dataRows() - 1;
            break;
        default: break;
        }
        // At either end the target equals the current row and nothing is announced again. In an
        // empty view next and last give -1, which is refused here.
        if (row != current && row >= 0) {
            if (!rowChange(current, row))
                return false;
            setCurrent(row, true);
        }
    }
    emit q->AfterCommandClick(command);
    return true;
}

// Looks through the detail views at every depth, so a master reports edits that are open only in a
// detail.
bool CDataView::Private::hasUnsavedEdits() const
{
    if (done)
        return false;
    if (state == stNew || state == stEdit)
        return true;
    for (const QPointer<CDataView> &dv : std::as_const(details)) {
        if (dv && dv->d->hasUnsavedEdits())
            return true;
    }
    return false;
}

// Brings open edits to an end by asking the user, and returns false if he cancels or if the save
// or abort does not succeed. Details are settled before their master, and the first refusal stops
// the rest, leaving the master's own row untouched.
bool CDataView::Private::settleEdits()
{
    if (done)
        return true;
    for (const QPointer<CDataView> &dv : std::as_const(details)) {
        if (dv && !dv->d->settleEdits())
            return false;
    }
    if (state != stNew && state != stEdit)
        return true;
    const int answer = Prompts::messageBox(QStringLiteral("تغييرات اين رديف ذخيره شود؟"),
                                           Prompts::YesNoCancel | Prompts::Question | Prompts::MsgBoxRtlReading,
                                           QStringLiteral("ذخيره تغييرات"), gridHost ? gridHost->window() : nullptr);
    if (answer == Prompts::IdYes)
        return q->Save();
    if (answer == Prompts::IdNo)
        return q->Abort();
    return false;
}

} // namespace rowkit
