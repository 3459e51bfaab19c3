#pragma once
// The fields of a data view: Fields::Add(definition, component, mode)
// once per column in display order, then the returned field's properties.
//
// Field names (FieldName, and the name Fields(name) and the event records
// use): the alias after "as" when there is one; otherwise the column for a
// plain column, and "<table alias>_<key column>" for a lookup
// ("res5f->Dsc" over the join alias vw_aNoeAnbar is vw_aNoeAnbar_res5f).
// Fields(name) also finds a lookup field by its key column when no field
// has that name. Names are compared without regard to case.
//
// Grid columns: every field has a value column keyed by its name. Fields that
// show a text other than their value add a display column right after it and
// hide the value column: a date field (mode 2) "<name>_Text" ("1405/09/22"),
// an option frame "<name>_Text" (the option's caption), a data combo on a
// key column without "->" "<table alias>_<column>" (the referred row's list
// column), a field shown by name (SetShowsName) "<name>_Text". A check box
// field's column is drawn as check boxes. Mode 1 and 3 fields have no
// visible grid column.
//
// Value: for a lookup with a data combo (made from "DataCombo" or the
// screen's QComboBox) the key column's value, which is what is saved; for a
// lookup without one the referred value (read only); for an expression its
// result (read only). Values are normalised when read: columns named ...SN
// or ...ID holding decimals are Key, other NUMERIC/REAL columns Decimal,
// integer columns qint64, the rest text.
//
// Data-combo lists: a field whose control is a combo gets its list from the
// referred table: "X->Col" lists Col of the table X refers to; a column
// ending in ID without "->" lists the referred table's description column
// (Dsc, Sharh, Name, Title, or else its first text column). The list is read
// when the view first loads and by RefreshCombo; before that the view raises
// BindDBComponent, in which a screen may fill the list itself and call
// IgnoreDefaultAction. ComboWhereCondition and ComboOrderBy restrict and sort
// the list (program text; SetComboWhere takes bound values).
//
// Frame options: the first option's value is OptionBase (0 by default), the
// others follow in order. A screen's QGroupBox frame counts its QRadioButton
// children in creation order, unless a radio button carries the dynamic
// property "optionValue".

#include "platform/rowkit/ComponentKind.h"
#include "platform/rowkit/FieldSpec.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace rowkit {

class CDataView;

class Field {
public:
    Field(CDataView *view, FieldSpec spec, int mode);
    ~Field();
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    QString FieldName() const { return m_name; }
    const FieldSpec &Spec() const { return m_spec; }
    int Mode() const { return m_mode; }
    bool IsDate() const { return m_mode == 2 || m_mode == 3; }
    bool InGrid() const { return m_mode == 0 || m_mode == 2; }
    // The column of the view's table the field writes; empty when it writes
    // nothing (read-only lookups and expressions).
    QString WriteColumn() const;
    bool IsReadOnly() const { return WriteColumn().isEmpty(); }

    // ---- the control ----
    QWidget *Component() const { return m_component; }
    const ComponentKind &Kind() const { return m_kind; }
    bool HasCombo() const;

    // ---- the current row's value ----
    QVariant Value() const;
    void SetValue(const QVariant &value);
    QString Text() const; // as shown
    // As a user would type it: a text that is no value of the field keeps
    // the field in error (the row is not saved) until a value is given.
    void SetText(const QString &text);

    // ---- properties ----
    // The screen's, else the field dictionary's, else the name; a record's
    // key shown without one of those (the super user's key columns, which
    // the dictionary leaves uncaptioned) is headed "شماره سيستم".
    QString Caption() const;
    // Whether the field holds its row's own key: its view's key column, or
    // a column named ...SN.
    bool IsRecordKey() const;
    // Whether the screen or the dictionary gives the field a caption, and
    // not only its name.
    bool HasCaption() const;
    void SetCaption(const QString &caption);
    QVariant DefaultValue() const { return m_default; }
    void SetDefaultValue(const QVariant &value) { m_default = value; }
    // A value kept as "<number>_<name>" (who registered a row: the user's
    // number and name) shows its name wherever it is read: its cell, its
    // box, an export, Text(). What is stored and Value() stay the whole
    // text. The user types into no such field: it takes its value from its
    // default or from the screen.
    bool ShowsName() const { return m_showsName; }
    void SetShowsName(bool on);
    QString Format() const { return m_format; }
    void SetFormat(const QString &format);
    int OptionBase() const { return m_optionBase; }
    void SetOptionBase(int base);
    bool AllowNulls() const { return m_allowNulls; }
    void SetAllowNulls(bool allow) { m_allowNulls = allow; }
    QVariant MinValue() const { return m_min; }
    // `exclusive`: the value must be greater than the minimum (a quantity
    // greater than 0).
    void SetMinValue(const QVariant &v, bool exclusive = false)
    {
        m_min = v;
        m_minExclusive = exclusive;
    }
    bool MinExclusive() const { return m_minExclusive; }
    QVariant MaxValue() const { return m_max; }
    void SetMaxValue(const QVariant &v) { m_max = v; }
    bool LockInsert() const { return m_lockInsert; }
    void SetLockInsert(bool lock);
    bool LockUpdate() const { return m_lockUpdate; }
    void SetLockUpdate(bool lock);
    QString ComboWhereCondition() const { return m_comboWhere; }
    void SetComboWhereCondition(const QString &condition)
    {
        m_comboWhere = condition;
        m_comboParams.clear();
    }
    void SetComboWhere(const QString &conditionWithMarks, const QVariantList &params)
    {
        m_comboWhere = conditionWithMarks;
        m_comboParams = params;
    }
    QVariantList ComboWhereParams() const { return m_comboParams; }
    QString ComboOrderBy() const { return m_comboOrder; }
    void SetComboOrderBy(const QString &orderBy) { m_comboOrder = orderBy; }

    // Which values a user may type into the field (the empty value always):
    // a typed value the check refuses stays in the cell or box as typed,
    // marked, and keeps the row from being saved ("... در فهرست نيست"), as
    // a text that is no value does. A pick column takes by typing only what
    // its picker would offer. Values the screen sets are not checked.
    using TypedValueCheck = std::function<bool(const QVariant &value)>;
    void SetTypedValueCheck(TypedValueCheck check) { m_typedCheck = std::move(check); }
    const TypedValueCheck &typedValueCheck() const { return m_typedCheck; }

    // Reads the combo's list again from the referred table (the arguments
    // are accepted and not used).
    void RefreshCombo(int listColumns = 3, int boundColumns = 3);
    // Shows the current value in the control again.
    void Refresh();
    // Kept for the popup pickers; nothing uses it.
    QObject *PopupCtrl() const { return nullptr; }

    // ---- for the view ----
    void setComponent(QWidget *widget, const ComponentKind &kind);
    void setName(const QString &name) { m_name = name; }
    // Option captions of a frame (made or the screen's).
    QStringList optionCaptions() const;
    CDataView *view() const { return m_view; }
    bool comboBound = false;
    QString lookupAlias;    // alias of the table the field's key refers to
    QString listTable;      // combo list: the referred table (as SQL writes it)
    QString listKey;        // its key column
    QString listColumn;     // the column the combo shows
    QString listExpression; // or the expression it shows, over the table read as lookupAlias
    QString displayKey;     // grid column shown instead of the value column; empty when none

private:
    // The screen's, the dictionary's or the name, as Caption() without its
    // heading of keys.
    QString givenCaption() const;

    CDataView *m_view;
    FieldSpec m_spec;
    int m_mode;
    QString m_name;
    QPointer<QWidget> m_component;
    ComponentKind m_kind;
    QString m_caption;
    QVariant m_default;
    QString m_format;
    int m_optionBase = 0;
    bool m_showsName = false;
    bool m_allowNulls = true;
    QVariant m_min, m_max;
    bool m_minExclusive = false;
    bool m_lockInsert = false;
    bool m_lockUpdate = false;
    QString m_comboWhere;
    QVariantList m_comboParams;
    QString m_comboOrder;
    TypedValueCheck m_typedCheck;
};

class FieldCollection {
public:
    explicit FieldCollection(CDataView *view) : m_view(view) {}

    // Adds a field; the component is a kind text (ComponentKind.h), a control
    // of the screen, or nothing. A definition or kind text of no known form
    // is a program fault: it is reported in the library's log and the field is
    // not added (nullptr).
    Field *Add(const QString &definition, const QString &kindText = {}, int mode = 0);
    Field *Add(const QString &definition, QWidget *component, int mode = 0);
    // Every column of the view's table, in the table's order, as text boxes
    // when the view has a detail panel; key columns (...SN) take keyFieldMode.
    void AddAllFields(int keyFieldMode = 0);

    // The field of that name (see above); nullptr when there is none.
    Field *operator()(const QString &name) const { return Item(name); }
    Field *Item(const QString &name) const;
    Field *Item(int index) const; // 0-based
    int Count() const { return int(m_fields.size()); }
    void Clear();

    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    CDataView *m_view;
    std::vector<std::unique_ptr<Field>> m_fields;
};

} // namespace rowkit
