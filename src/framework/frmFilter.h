#pragma once
// The filter form: what a data view's Filter command shows. The library's
// filter editor is drawn in picFilter; the form keeps the user's named
// filters of that view in tFilterName (one row per name: the owner, the
// view's id and the conditions as FilterClip text), lets the user take one
// into the editor (double-click), apply the editor's filter ("فيلتر"; when a
// condition cannot apply the user is told why and the form stays open) or
// remove the view's filter ("لغو فيلتر").
//
// Install makes the form the library's filter form: every data view's
// filter control is a rowkit::FilterCtrl, and its Filter command shows this
// form modally over the view.

#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace rowkit {
class CDataView;
class FilterCtrl;
} // namespace rowkit

class frmFilter : public QDialog {
    Q_OBJECT
public:
    // Installs the filter control factory and the Filter command's handler.
    static void Install();

    explicit frmFilter(rowkit::FilterCtrl *control, QWidget *parent = nullptr);
    ~frmFilter() override;

    // Builds the list of saved filters for the control's view; without a
    // view it does nothing. Called when the form is shown.
    void Load();
    // The list's own data view; nullptr before Load.
    rowkit::CDataView *FiltersView() const { return m_view; }

    QGroupBox *fraFilter = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtFilterClip = nullptr;
    QLineEdit *txtFilterName = nullptr;
    QPushButton *cmdAddFilter = nullptr;
    QPushButton *cmdUpdateFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QPushButton *cmdUnfilter = nullptr;
    QPushButton *cmdCancel = nullptr;
    QWidget *picFilter = nullptr;

    // Takes the saved filter of a grid row into the editor.
    void TakeFilterOfRow(int gridRow);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void addFilter();
    void updateFilter();

    QPointer<rowkit::FilterCtrl> m_control;
    rowkit::CDataView *m_view = nullptr;
    bool m_loaded = false;
};
