#pragma once
// The inside of CDataView, shared with its fields and the viewer. Not for
// screens.

#include "db/SchemaInfo.h"
#include "platform/rowkit/CommandBar.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/DetailPanel.h"
#include "platform/rowkit/RowModel.h"
#include "platform/rowkit/SelectBuilder.h"

#include <QComboBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace rowkit {

inline bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "Anbar.aKala" -> "aKala".
inline QString bare(const QString &name)
{
    return name.section(u'.', -1).trimmed();
}

class Connection;
class TableCatalog;

// Where a field's value lives in the model and how it is shown.
struct FieldBinding {
    Field *field = nullptr;
    int valueSlot = -1;
    int displaySlot = -1; // a combo's shown text from the query; -1 when none
    int valueColumn = -1; // grid columns (model numbering)
    int displayColumn = -1;
    QString writeColumn;
    // A list over a joined row (the group of a line's goods): the row chosen
    // is kept by its key beside the text shown, and written nowhere.
    bool joinedList = false;
    Presentation presentation;
    std::optional<db::ColumnInfo> column; // the written column as the schema declares it
};

struct CDataView::Private {
    explicit Private(CDataView *q, Connection *connection);

    CDataView *q;
    QPointer<Connection> connection;
    bool done = false;

    // drawing
    QPointer<QWidget> gridHost, detailHost, commandHost, navigationHost;
    QPointer<rowkit::Grid> grid;
    RowModel *model = nullptr;
    DetailPanel *panel = nullptr;
    CommandBar *bar = nullptr;
    int options = 0;
    bool enabled = true;

    // what to read
    QString table, viewName;
    QString where;
    QVariantList whereParams;
    QString filter;
    QVariantList filterParams;
    QString orderBy, rows;
    QString select;
    QVariantList selectParams;
    struct JoinRequest {
        QString left;
        int kind;
        QString right, leftColumn, rightColumn, extra, alias;
    };
    QList<JoinRequest> joins;
    FieldCollection fields;
    bool loadPK = true, isVirtual = false;
    // A viewer's own query: given the link, the SQL and values to run. When
    // set the view takes its columns from the result.
    std::function<std::pair<QString, QVariantList>(const QString &linkColumn, const QVariant &linkValue, bool noRows)>
        rawQuery;
    QString rawKeyColumn; // a viewer's key column (first ending in SN)
    // Columns taken from the result that show "<number>_<name>" by name.
    QStringList namedColumns;
    // The display of a column taken from the result.
    RowModel::ColumnDef::Display resultDisplay(const QString &key) const
    {
        return namedColumns.contains(key, Qt::CaseInsensitive) ? RowModel::ColumnDef::NumberedName
                                                               : RowModel::ColumnDef::Plain;
    }

    // the planned query
    bool planned = false;
    bool applied = false; // the model has the planned layout
    std::unique_ptr<SelectBuilder> builder;
    QList<FieldBinding> bindings;
    QString keyColumn; // of the table
    int keySlot = -1;
    QString linkColumnOverride, linkColumn;
    int linkSlot = -1;
    QString lastSql;
    QVariantList lastParams;
    bool dataSource = false;

    // master and detail
    QPointer<CDataView> master;
    QList<QPointer<CDataView>> details;

    // writing
    QString insertSP, updateSP, deleteSP;
    std::optional<Key> newKeyFraction;
    bool editInGrid = false;
    QString deleteQuestion;
    int deleteAnswer = 0;

    // state
    int state = stBrowse;
    int current = -1; // model row
    // Fields of the row being entered or edited whose typed text is not a
    // value of the field: the text as typed. Such a row is not saved.
    QHash<const Field *, QString> invalid;
    QVariantList backup; // the edited row's values before the edit
    int access = -1;     // -1: never set
    bool ignoreDefault = false;
    bool refreshed = false;
    bool combosBound = false;
    int moving = 0; // the view itself moves the grid's current row
    QHash<int, bool> commandEnabled, commandVisible;
    int fetchInterval = 0;
    QString settingId;
    bool printWithParent = false;
    bool tooltips = false;
    QPointer<QObject> filterCtrl;

    // look
    QColor normalColor, deleteColor, editColor, newColor, background, filterColor;
    int batchModify = 0;
    QString batchSaveQuestion, batchAbortQuestion;
    QColor batchDeleteColor, batchUpdateColor, batchInsertColor;

    // ---- helpers (DataView.cpp) ----
    TableCatalog &catalog();
    void invalidate();  // fields, joins or table changed
    void plan();        // builds the query and the bindings; throws db::DbError
    void applyLayout(); // gives the model and grid the planned columns
    void applyGridColumns();
    int effectiveAccess() const;
    bool storedRow(int row) const; // a loaded row that exists in the database
    bool hasCurrentStored() const { return storedRow(current); }
    QVariant masterKey(bool *none) const;
    QString computeLinkColumn() const;
    const FieldBinding *bindingOf(const Field *field) const;
    const FieldBinding *bindingOfColumn(int modelColumn) const;
    Field *fieldOf(const QVariant &nameOrIndex) const;
    int slotOf(const QVariant &nameOrIndex) const;
    QVariant fieldValue(const Field *field, int row) const;
    void setFieldValue(Field *field, int row, const QVariant &value, bool showInControl);
    QString fieldText(const Field *field, int row) const;
    Record recordOf(int row) const;
    Presentation presentationOf(const Field *field) const;
    void makeComponent(Field *field, const QString &kindText, QWidget *control);
    void bindCombos();
    void fillCombo(Field *field);
    void showCurrent(); // the current row into the controls
    void onControlChanged(QWidget *control);
    void onControlLeft(QWidget *control);
    // Takes what the user typed for a field: its value when the text is one,
    // else the field is kept in error with the text. True when it was a value.
    bool takeTyped(Field *field, const QString &text, bool showInControl = false);
    void clearInvalid();
    // "«caption»: ..." for each field in error; the controls and cells marked.
    QStringList invalidMessages();
    // The checks of a row before it is written: required fields, lengths,
    // smallest and largest values. One message per fault.
    QStringList valueFaults(int row) const;
    bool userEditable(const FieldBinding &b) const;
    void applyLocks();
    void updateBar();
    // The empty entry line of a view edited in the grid is offered only where
    // the user may add a row.
    bool offersEntryLine() const;
    void updateEntryLine();
    void applyColours();
    void setCurrent(int row, bool notify);
    void announceCurrent(); // FillDetailsWithData and the details
    void refreshDetails();
    void load();                    // runs the query into the model
    bool raiseCommand(int command); // CommandClick; false when cancelled
    void showError(const QString &message) const;
    bool userAllowed(int command) const;
    bool commandDrawn(int command) const;
    bool maskAllows(int command) const;
    // in-grid editing
    bool beginGridEdit(int row);
    bool gridEdit(int row, int column, const QVariant &value);
    bool editable(int row, int column) const;
    QWidget *gridEditor(int column) const;
    // The list a cell of an option column opens: the options the user may
    // choose, by caption, each with its value.
    QWidget *optionEditor(const FieldBinding &b) const;
    mutable QPointer<QComboBox> optionList;
    bool rowChange(int from, int to);
    bool hasUnsavedEdits() const;
    // Asks what becomes of the unsaved rows of this view and its details
    // (save, discard, or stay); false when they stay.
    bool settleEdits();
    // writing
    int modelRowOfKey(const QVariant &key) const; // -1 when not loaded
    // Deletes the row of that key (the one the user chose) with the view's
    // events; false when refused.
    bool deleteByKey(const QVariant &key, const QVariantMap &values);
    // After a refused write: the row as the database holds it now (removed
    // when `gone`), the view browsing, the master read again.
    void rereadRow(int row, bool gone);
    bool navigate(int command);
};

} // namespace rowkit
