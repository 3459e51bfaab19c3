#pragma once
// The filter control of a data view: it keeps the view's filter as a list of
// conditions (field, operator, value), draws their editor into the filter
// form's editor panel, and applies them to the view as a condition with
// bound values (CDataView::SetFilter). Conditions are joined with AND.
//
// A condition's field is a field name of the view (a plain column or a
// lookup; expressions cannot be filtered); its operator one of Operators();
// its value text as the user typed it (digits of any script read as Latin;
// for a date field a Jalali date, compared as "yyyymmdd"; for a number field
// a number). "like" and "begins" take the value literally: "%", "_" and "\"
// match themselves. Text matches with "=", "<>", "like" and "begins" whether
// it was typed with ی/ک or ي/ك and whatever the case of A-Z (db/PersianText.h).
//
// FilterClip is the conditions as stored text (JSON: {"conditions":
// [{"field": ..., "op": ..., "value": ...}]}). Stored text is only ever read
// back into conditions; a condition whose field the view lacks or whose
// operator is unknown is dropped when the text is read.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QWidget;

namespace rowkit {

class CDataView;
class FilterEditor;

struct FilterCondition {
    QString field;
    QString op;
    QString value;
    friend bool operator==(const FilterCondition &, const FilterCondition &) = default;
};

class FilterCtrl : public QObject {
    Q_OBJECT
public:
    explicit FilterCtrl(CDataView *view = nullptr, QObject *parent = nullptr);
    ~FilterCtrl() override;

    // The operators, in the editor's order: "=", "<>", ">", ">=", "<", "<=",
    // "like" (contains), "begins" (starts with); and their Persian captions.
    static QStringList Operators();
    static QString OperatorCaption(const QString &op);

    // The view being filtered.
    CDataView *DataView() const { return m_view; }
    void SetDataView(CDataView *view);

    // The form that shows the filter and the panel in it where the editor
    // is drawn (setting the panel draws the editor there).
    QWidget *FilterForm() const { return m_form; }
    void SetFilterForm(QWidget *form) { m_form = form; }
    QWidget *FilterPictureBox() const { return m_panel; }
    void SetFilterPictureBox(QWidget *panel);

    // The current conditions (as the editor shows them).
    QList<FilterCondition> Conditions() const;
    void SetConditions(const QList<FilterCondition> &conditions);
    // The same as stored text; "" when there is no condition.
    QString FilterClip() const;
    void SetFilterClip(const QString &clip);

    // Applies the current conditions to the view and loads it again; with
    // no condition the filter is removed. When a condition cannot be applied
    // (an unknown field or operator, a number field's value that is not a
    // number, an invalid date) the user is told why, naming the field, and
    // the view is left as it was, without a query: false.
    bool DoFilter();
    // Removes the filter from the view and loads it again.
    void UnFilter();

    // The condition text (with '?' marks) and its values for the view; false
    // with the reason in `error` when a condition cannot be applied.
    static bool BuildCondition(const CDataView &view, const QList<FilterCondition> &conditions, QString &sql,
                               QVariantList &params, QString *error = nullptr);

    // Text <-> conditions.
    static QString ToClip(const QList<FilterCondition> &conditions);
    static QList<FilterCondition> FromClip(const QString &clip);

private:
    QList<FilterCondition> validOnly(const QList<FilterCondition> &conditions) const;

    QPointer<CDataView> m_view;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_panel;
    QPointer<FilterEditor> m_editor;
    QList<FilterCondition> m_conditions; // when no editor is drawn
};

} // namespace rowkit
