// The data view's commands: New, Edit, Delete, Save, Abort and the others, with their events.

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
#include "platform/rowkit/WriteFailure.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace rowkit {

// Decides from the access mask, the state and the current row, and raises no event. AddNew, Edit,
// Delete and Save call it before they do anything else, so a direct call from a screen meets the
// same limits as a button.
bool CDataView::CommandAllowed(int command) const
{
    if (d->done)
        return false;
    // Rows from a record set or from a whole SELECT have no table row behind them that could be
    // written, so New, Edit and Delete are refused for such lists.
    const bool plain = !d->dataSource && !d->rawQuery;
    switch (command) {
    case cmdNew: {
        if (!d->maskAllows(cmdNew) || d->state != stBrowse || !plain)
            return false;
        // A detail needs its master's key for the link column of the new row. While the master has
        // no such key, New is refused.
        if (d->master) {
            bool none = false;
            d->masterKey(&none);
            return !none;
        }
        return true;
    }
    case cmdEdit: return d->maskAllows(cmdEdit) && d->state == stBrowse && plain && d->hasCurrentStored();
    case cmdDelete: return d->maskAllows(cmdDelete) && d->state == stBrowse && plain && d->hasCurrentStored();
    // Save asks for the right that fits the write: the insert bit for a new row, the update bit
    // for an edited one. Abort asks for no right, so a row in edit can be left whatever the mask
    // says.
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

// A command without states: CommandClick, the view's own action unless the
// screen ignored it, AfterCommandClick.
bool CDataView::simpleCommand(int command, const std::function<void()> &action)
{
    // A cancelled command stops here: neither the action nor AfterCommandClick runs. An ignored
    // one skips the action but still raises AfterCommandClick and counts as run.
    if (!d->raiseCommand(command))
        return false;
    if (!d->ignoreDefault)
        action();
    emit AfterCommandClick(command);
    return true;
}

// Adds the userAllowed test to what the public methods check themselves, then hands over. New,
// Edit, Delete, Save and Abort raise their own events, so they must not go through simpleCommand,
// which would raise CommandClick a second time.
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
    case cmdRefresh: return simpleCommand(command, [this] { Refresh(); });
    case cmdPrint: return simpleCommand(command, [this] { PrintGrid(); });
    case cmdFilter: return simpleCommand(command, [this] { ShowFilter(); });
    case cmdFind: {
        if (!d->raiseCommand(command))
            return false;
        if (!d->ignoreDefault && d->grid) {
            const auto text = Prompts::inputBox(QStringLiteral("متن مورد جستجو را وارد كنيد"), commandCaption(cmdFind));
            if (text && !text->trimmed().isEmpty()) {
                // The search starts behind the current row, so repeating Find steps on to the next
                // hit: with model row 4 current it starts at the grid row of model row 5. If that
                // finds nothing, a second search runs that no longer starts from the current row.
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

// Ends a running entry or edit without asking: the open cell is cancelled and the backup dropped
// before anything is loaded. The planning, layout and combo steps are skipped while their flags
// show them done, so a repeated Refresh mostly costs the load.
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
        // Without a plan there is no query to run, so the load and its events are skipped.
        d->showError(e.message());
        return;
    }
    if (!d->applied)
        d->applyLayout();
    if (!d->combosBound)
        d->bindCombos();
    d->load();
    // Old cell styles go before GetGridProperties is raised. Cleared later, they would take the
    // styles the screen has just set in its handler with them.
    if (d->grid)
        d->grid->ClearCellStyles();
    emit GetGridProperties();
    d->applyColours();
    d->setCurrent(d->model->dataRows() > 0 ? 0 : -1, true);
}

bool CDataView::Refreshed() const
{
    return d->refreshed;
}

// Builds one value per model slot, inserts them as a row of the model and makes it current;
// nothing is written to the database until Save. When the screen ignores the default action, no
// row is made here, yet the result is still true.
bool CDataView::AddNew()
{
    if (!CommandAllowed(cmdNew))
        return false;
    if (!d->raiseCommand(cmdNew))
        return false;
    if (!d->ignoreDefault) {
        // The new row goes after the rows loaded so far and stays last while
        // it is entered: nothing else needs loading for it.
        QVariantList values(d->model->slotKeys().size());
        for (const FieldBinding &b : d->bindings) {
            if (b.valueSlot < 0 || b.field->DefaultValue().isNull() || !b.field->DefaultValue().isValid())
                continue;
            QVariant v = b.field->DefaultValue();
            // A date default given as text is brought into the form compose8 makes, so a text like
            // 1403/05/12 is parsed first. A text that does not parse goes into the row unchanged.
            if (b.field->IsDate() && v.metaType().id() == QMetaType::QString) {
                if (const auto j = jalali::parseSlashOrCompact(v.toString()))
                    v = jalali::compose8(*j);
            }
            values[b.valueSlot] = v;
        }
        // Runs after the defaults, so the master's key wins over a default value set for the same
        // slot.
        if (d->master && d->linkSlot >= 0) {
            bool none = false;
            values[d->linkSlot] = d->masterKey(&none);
        }
        // The row count is also the index behind the last row: with 15 rows loaded (0 to 14) the
        // new row gets index 15.
        const int row = d->model->dataRows();
        d->model->insertDataRow(row, values);
        d->model->setPinnedLast(true);
        // The combos' shown texts for the defaults.
        d->state = stNew;
        // For a new row the backup holds a single number, the row that was current before; for an
        // edit it holds the whole row. Abort tells the two apart by the state, so state and backup
        // must be set together.
        d->backup = QVariantList{QVariant(d->current)};
        // While the counter is above zero, a change of the current row is not taken for a move by
        // the user, which would save the row being left. Each increment needs its decrement.
        ++d->moving;
        d->setCurrent(row, false);
        --d->moving;
        // The defaults filled the value slots alone. Where a field keeps its shown text in a slot
        // of its own, the value is set once more through setFieldValue so that the text can follow
        // it.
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

// Copies the current row into the backup and switches the state; the row is neither read again nor
// locked in the database. Save compares with this copy to find the changed columns, and Abort puts
// it back.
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
    // Before the query is planned there is no builder, and the plain table name is used instead.
    t.table = d->builder ? d->builder->tableSql() : d->table;
    t.keyColumn = d->keyColumn;
    t.insertProcedure = d->insertSP;
    t.updateProcedure = d->updateSP;
    t.deleteProcedure = d->deleteSP;
    t.newKeyFraction = d->newKeyFraction;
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

// Takes key and values first, then checks for a refusal, asks, and deletes by key. A refusal or a
// "No" returns false without AfterCommandClick. When the screen ignores the default action,
// neither the check nor the question runs.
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
    // The row the question is about: whatever happens to the list while
    // the user answers, the answer acts on this row and on no other.
    const QVariant key = d->keySlot >= 0 ? d->model->value(d->current, d->keySlot) : QVariant();
    const QVariantMap values = rowValues(d.get(), d->current);
    // A row other rows still refer to is refused before the question.
    const QString refused = WriteFailure::refusedDelete(d->connection, targetOf(d.get()), key, values);
    if (!refused.isEmpty()) {
        d->showError(refused);
        return false;
    }
    // Set before the question, so the row shows its delete colours while the user decides. It also
    // lets DeleteRecord recognise a delete already under way.
    d->state = stDelete;
    d->applyColours();
    d->updateBar();
    // With an empty question text this preset stands as the answer, and the delete goes ahead.
    // When the question is shown, "No" is the default button.
    d->deleteAnswer = Prompts::IdYes;
    if (!d->deleteQuestion.trimmed().isEmpty()) {
        d->deleteAnswer = Prompts::messageBox(
            d->deleteQuestion, Prompts::YesNo | Prompts::Question | Prompts::DefaultButton2 | Prompts::MsgBoxRtlReading,
            QString(), d->gridHost ? d->gridHost->window() : nullptr);
    }
    // The view may have been ended with Done while the question was open; its state and bars are
    // then left alone.
    if (d->done)
        return false;
    if (d->deleteAnswer != Prompts::IdYes) {
        d->state = stBrowse;
        d->applyColours();
        d->updateBar();
        return false;
    }
    return d->deleteByKey(key, values);
}

bool CDataView::DeleteRecord()
{
    // In the delete state CommandClick has already been raised, so the access check and the event
    // are not repeated. In any other state both happen here, as in Delete but without the
    // question.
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
    const QVariant key = d->keySlot >= 0 ? d->model->value(d->current, d->keySlot) : QVariant();
    return d->deleteByKey(key, rowValues(d.get(), d->current));
}

// Gives -1 when the view has no key column, when the key is empty and when no row holds it.
// Callers must test for that before using the result as an index.
int CDataView::Private::modelRowOfKey(const QVariant &key) const
{
    if (keySlot < 0 || isEmptyValue(key))
        return -1;
    // Mostly the current row's: found without reading the rows before it.
    if (current >= 0 && current < model->dataRows() && sameValue(model->value(current, keySlot), key))
        return current;
    for (int r = 0; r < model->dataRows(); ++r) {
        if (sameValue(model->value(r, keySlot), key))
            return r;
    }
    return -1;
}

// Works with a key instead of a row index, because the list may have changed since the key was
// taken. Failure returns to browsing and shows the reason; if the result is stale, the row is also
// read again, or removed when it is gone.
bool CDataView::Private::deleteByKey(const QVariant &key, const QVariantMap &values)
{
    RowWriter::Result r;
    // A missing key becomes an error text in the result, so it is reported through the same branch
    // as a refusal by the database.
    if (!connection || isEmptyValue(key))
        r.error = QStringLiteral("كليد رديف معلوم نيست");
    else
        r = RowWriter::remove(connection->db(), targetOf(this), key, values);
    if (!r.ok) {
        state = stBrowse;
        applyColours();
        updateBar();
        showError(WriteFailure::report(connection, r, targetOf(this).table, values));
        if (r.stale)
            rereadRow(modelRowOfKey(key), r.gone);
        return false;
    }
    emit q->AfterSPExecute(wkDelete, r.command);
    emit q->AfterCommandClick(cmdDelete);
    // Looked up only after both events, since a handler may have reloaded the list. If the row is
    // no longer there, nothing is removed.
    const int row = modelRowOfKey(key);
    if (row >= 0)
        model->removeDataRow(row);
    state = stBrowse;
    applyColours();
    const int at = row >= 0 ? row : current;
    // The row behind the deleted one moves into its place. Of 10 rows, deleting index 4 keeps 4,
    // the former 5; deleting index 9 leaves 9 rows and gives 8. An empty list is tested first
    // because std::clamp needs an upper bound not below the lower one.
    const int next = model->dataRows() == 0 ? -1 : std::clamp(at, 0, model->dataRows() - 1);
    setCurrent(next, true);
    return true;
}

// Called after a stale write: ends the edit, then takes the row out of the list if it is gone, or
// else replaces its values with the stored ones. The move runs under the moving counter, and the
// row is announced once that is lowered again.
void CDataView::Private::rereadRow(int row, bool gone)
{
    state = stBrowse;
    backup.clear();
    if (row >= 0 && row < model->dataRows()) {
        if (gone) {
            ++moving;
            model->removeDataRow(row);
            --moving;
            // If the last row was removed, the one before it becomes current: of 5 rows, index 4
            // gives 3. If it was the single row, the result is -1, no current row.
            row = std::min(row, model->dataRows() - 1);
        } else if (keySlot >= 0 && builder && connection) {
            try {
                const db::RecordSet rs = connection->db().query(builder->sqlForKey(keyColumn),
                                                                builder->paramsForKey(model->value(row, keySlot)));
                if (rs.rowCount() == 1)
                    model->setRowValues(row, rs.row(0));
            } catch (const db::DbError &e) {
                qWarning().noquote() << "rowkit:" << e.message();
            }
        }
    }
    applyColours();
    ++moving;
    setCurrent(row, false);
    --moving;
    announceCurrent();
    // The master shows the state that refused the write (a document's new
    // status), so the screen re-evaluates what it offers.
    if (master && !master->d->done)
        master->FetchCurRecord();
}

// Each step can stop the save: unreadable field texts, CommandClick, validation, the write itself.
// Up to the write the row stays in edit with its backup, so the user can correct it and save
// again.
bool CDataView::Save()
{
    if (d->state != stNew && d->state != stEdit)
        return false;
    if (!CommandAllowed(cmdSave))
        return false;
    // Text still in an open cell editor must reach the row first; otherwise the checks, the event
    // handlers and the write would work with the old value.
    if (d->grid)
        d->grid->commitEdit();
    // A field holding a text that is no value of it: nothing is written, and
    // the user is told which field and what he typed.
    if (!d->invalid.isEmpty()) {
        d->showError(d->invalidMessages().join(u'\n'));
        return false;
    }
    if (!d->raiseCommand(cmdSave))
        return false;
    // Both are kept because the state is reset before the end, where it still matters whether the
    // row was new, and because a handler may change the current row.
    const int row = d->current;
    const int ran = d->state;
    if (d->ignoreDefault) {
        d->model->setPinnedLast(false);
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
        // A message whose name matches a field is shown as "caption: message"; one without a
        // matching field is shown alone.
        Field *f = d->fields.Item(m.first);
        lines << (f ? f->Caption() + QStringLiteral(": ") : QString()) + m.second;
    }
    // The view's own checks run when the screen reported nothing, so the user sees one set of
    // messages and not a mixture.
    if (lines.isEmpty())
        lines = d->valueFaults(row);
    if (!lines.isEmpty()) {
        d->showError(lines.join(u'\n'));
        return false;
    }

    RowWriter::Result r;
    const RowWriter::Target target = targetOf(d.get());
    const QVariantMap all = rowValues(d.get(), row);
    try {
        // Thrown as a database error so that the catch below turns it into a failed result like
        // any other.
        if (!d->connection)
            throw db::DbError(QStringLiteral("اتصال به پايگاه داده برقرار نيست"));
        if (ran == stNew) {
            r = RowWriter::insert(d->connection->db(), target, all);
        } else {
            QVariantMap changed;
            const QVariantList now = d->model->rowValues(row);
            // Collects a column when its value differs from the backup: 100 at the start of the
            // edit and 120 now gives 120 in changed and 100 in original. The key column is
            // skipped, and the link column takes part only if a field writes it.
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
            // The values the screen read of the columns it changes: the row
            // is written only while the database still holds them.
            QVariantMap original;
            for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
                for (const FieldBinding &b : d->bindings) {
                    if (same(b.writeColumn, it.key())) {
                        original.insert(it.key(), d->backup.value(b.valueSlot));
                        break;
                    }
                }
            }
            // The key comes from the backup, so the update addresses the row as it was when the
            // edit began.
            const QVariant key = d->keySlot >= 0 ? d->backup.value(d->keySlot) : QVariant();
            if (isEmptyValue(key))
                throw db::DbError(QStringLiteral("كليد رديف معلوم نيست"));
            r = RowWriter::update(d->connection->db(), target, key, changed, original, all);
        }
    } catch (const db::DbError &e) {
        r.ok = false;
        r.error = e.message();
    }
    if (!r.ok) {
        d->showError(WriteFailure::report(d->connection, r, target.table, all));
        if (r.stale) {
            // Another workstation changed the row, or its stored state
            // refuses the write: an edit ends with the row as stored; a new
            // row stays in the panel (nothing of it was written).
            if (ran == stEdit)
                d->rereadRow(row, r.gone);
            else if (d->master && !d->master->d->done)
                d->master->FetchCurRecord();
        }
        return false;
    }
    // Stored before the row is read again, so a new row has its key even if that reading fails.
    if (d->keySlot >= 0 && !isEmptyValue(r.key))
        d->model->setValue(row, d->keySlot, r.key);
    // The row as the database now holds it (keys, lookups, computed columns).
    if (d->builder && !d->keyColumn.isEmpty() && !isEmptyValue(r.key)) {
        try {
            const db::RecordSet rs =
                d->connection->db().query(d->builder->sqlForKey(d->keyColumn), d->builder->paramsForKey(r.key));
            if (rs.rowCount() == 1)
                d->model->setRowValues(row, rs.row(0));
        } catch (const db::DbError &e) {
            // The write has already succeeded, so a failed reading is logged and does not fail the
            // save. The row keeps the entered values.
            qWarning().noquote() << "rowkit:" << e.message();
        }
    }
    d->model->setPinnedLast(false);
    emit AfterSPExecute(ran == stNew ? wkInsert : wkUpdate, r.command);
    emit AfterCommandClick(cmdSave);
    d->state = stBrowse;
    d->backup.clear();
    d->applyLocks();
    d->applyColours();
    d->updateBar();
    d->showCurrent();
    emit FillDetailsWithData(d->recordOf(d->current), d->storedRow(d->current));
    // A new row had no stored key to list details by; now it has one. An edit leaves the key as it
    // was, so the details need no reload.
    if (ran == stNew)
        d->refreshDetails();
    return true;
}

// Undoes a new row by removing it and an edited one by restoring the backup. When the screen
// ignores the default action, the row stays as it is, but the state still returns to browsing.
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
        // Removing the abandoned row moves the grid's current row: that is
        // not a move of the user's, which would save the row it leaves.
        ++d->moving;
        if (ran == stNew) {
            // Reads back the row number AddNew stored. If row 3 was current and the new row was
            // 15, removing it leaves 15 rows and 3 becomes current again. If the list has become
            // shorter than that, the last row is taken.
            const int previous = d->backup.isEmpty() ? -1 : d->backup.first().toInt();
            d->model->setPinnedLast(false);
            d->model->removeDataRow(d->current);
            next = previous < d->model->dataRows() ? previous : d->model->dataRows() - 1;
        } else {
            d->model->setRowValues(d->current, d->backup);
        }
        --d->moving;
    }
    emit AfterCommandClick(cmdAbort);
    // Repeated for the case where the screen ignored the default action and the branch above did
    // not release the new row.
    d->model->setPinnedLast(false);
    d->state = stBrowse;
    d->backup.clear();
    d->applyColours();
    ++d->moving;
    d->setCurrent(next, false);
    --d->moving;
    d->announceCurrent();
    return true;
}

// Also false during a delete, since any state but browsing counts. The test goes down through the
// details and their own details; a detail that no longer exists is a null pointer and is skipped.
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

bool CDataView::HasUnsavedEdits() const
{
    return d->hasUnsavedEdits();
}

bool CDataView::SettleEdits()
{
    return d->settleEdits();
}

// Returns silently without a stored current row, a key column, a builder or a connection. If the
// query does not give exactly one row, the values stay and FillDetailsWithData is not raised.
// Detail views call this on their master after a stale write, so its handlers run then too.
void CDataView::FetchCurRecord()
{
    if (!d->hasCurrentStored() || d->keySlot < 0 || !d->builder || !d->connection)
        return;
    const QVariant key = d->model->value(d->current, d->keySlot);
    try {
        const db::RecordSet rs =
            d->connection->db().query(d->builder->sqlForKey(d->keyColumn), d->builder->paramsForKey(key));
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

} // namespace rowkit
