#pragma once
// The request-row pickers: a modal list of request rows still open, with
// filters by request number, date, goods group, goods and department.
//  - frmSelectDarkhast ("انتخاب درخواست براي ثبت سفارش"): approved purchase
//    request rows for an order (SelectDarkhast names it), with a kind filter;
//    in group mode (blnGrp, set before Load) rows are ticked by a click or
//    the space key and a double click takes them.
//  - frmSelectDarkhast_ ("انتخاب درخواست براي درخواست خريد"): warehouse-request
//    rows for purchase requests of the kind NoeDarkhast.
//  - the order-line picker of invoices (orders/frmSelectSefaresh) lists
//    invoiceable order lines with the same filters but department and kind.
// The caller makes a new instance, sets its members, loads it, shows it
// modally and reads SelectedSN (0: nothing taken), blnOk and the grid.

#include "db/Key.h"
#include "platform/rowkit/Record.h"

#include <QDialog>
#include <functional>
#include <optional>

class CXViewer;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
class Grid;
} // namespace rowkit

class frmSelectDarkhast : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDarkhast(QWidget *parent = nullptr);
    ~frmSelectDarkhast() override;

    // Before Load: the group mode.
    bool blnGrp = false;
    // True once rows were taken with "انتخاب" or a double click.
    bool blnOk = false;
    // The request kind of the warehouse-row picker.
    Key NoeDarkhast;
    // The order rows are picked for.
    void SelectDarkhast(Key sefareshSN) { m_order = sefareshSN; }
    Key SelectedSN() const { return m_selected; }
    // Moves the list to that row when it holds it.
    void SetSelectedSN(Key row);

    // Makes the filters and the list; restores the saved filters. Runs once
    // (also on the first show when the caller did not call it).
    void Load();

    CXViewer *Viewer = nullptr;
    // The list's grid in group mode; nullptr in single mode.
    rowkit::Grid *vsFlx = nullptr;

    QLineEdit *txtFShomareh, *txtTShomareh, *txtFDate, *txtTDate;
    // dbcDep: nullptr on the order-line picker.
    QComboBox *dbcFGKala, *dbcTGKala, *dbcFKala, *dbcTKala, *dbcDep, *dbcNoeDarkhast = nullptr;
    QPushButton *cmdOk, *cmdSelect, *cmdCancel;
    QWidget *picGrid, *picN;

    void cmdOk_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();
    // Group mode: toggles the tick of a data row (grid numbering).
    void ToggleTick(int row);

    // A new single-mode picker, loaded and then set up by `prepare`, shown
    // modally: the row taken, or nothing.
    template<class Picker>
    static std::optional<rowkit::Record> pickOne(QWidget *parent, const std::function<void(Picker &)> &prepare)
    {
        Picker picker(parent);
        picker.loadWaiting();
        prepare(picker);
        picker.exec();
        if (picker.SelectedSN().isZero())
            return std::nullopt;
        return picker.takenRecord();
    }

protected:
    enum class Lists { RequestRowsForOrders, WarehouseRows, OrderLinesForInvoices };
    frmSelectDarkhast(Lists lists, QWidget *parent);
    // Order lines: the arguments after the goods range (supplier, invoice date).
    virtual QVariantList orderLineArguments() const { return {}; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // Load under the hourglass.
    void loadWaiting();
    rowkit::Record takenRecord() const;
    void build();
    void formatGrid();
    void saveFilters() const;
    void restoreFilters();
    QString settingsSection() const;
    // The list's key: the request row, or the order line.
    QString keyColumn() const;
    void unload();

    const Lists m_lists;
    const bool m_forOrders;
    bool m_loaded = false;
    bool m_unloaded = false;
    Key m_order;
    Key m_selected;
    rowkit::DateCtrl *m_fromDate = nullptr, *m_toDate = nullptr;
};

class frmSelectDarkhast_ : public frmSelectDarkhast {
    Q_OBJECT
public:
    explicit frmSelectDarkhast_(QWidget *parent = nullptr);
};
