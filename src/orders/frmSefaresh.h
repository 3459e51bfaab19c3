#pragma once
// The order module: an order header, its lines and each line's delivery
// plan, in one window per kind of order. The plain purchase order
// (frmSefaresh, "سفارش خريد", kind 0) is one configuration; the staged
// order screens are others of the same class.
//
// The header lists the unit's orders of the kind from a lower date bound;
// lines order approved request rows, picked one by one on the line's
// "انتخاب درخواست" cell or many at once ("درج گروهي"); each line's
// deliveries may be copied from the request row's schedule. "نهايي "
// makes an order final, "موقت " temporary again, "درج مجوز خريد"
// registers its purchase permits. SearchSefaresh moves the header to an
// order (pSearchSefareshSN).

#include "db/Key.h"
#include "shell/ViewScreen.h"

#include <QVariant>

class CXDataView;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace rowkit {
class DateCtrl;
class FieldCollection;
} // namespace rowkit

class frmSefaresh : public ViewScreen {
    Q_OBJECT
public:
    // What one kind of order screen shows and is called.
    struct Config {
        int kind = 0;
        QString formName;      // object name, settings key
        QString caption;
        QString help;          // help page
    };
    static Config plainOrders();

    explicit frmSefaresh(const Config &config = plainOrders(), QWidget *parent = nullptr);
    ~frmSefaresh() override;

    CXDataView *DataViewSefaresh = nullptr;
    CXDataView *DataViewSefareshHa = nullptr;
    CXDataView *DataViewZamanErsal = nullptr;
    QLineEdit *txtFilter;
    QPushButton *cmdFilter, *cmdMovaghatSefaresh, *cmdNahaieeSefaresh, *cmdDarjMojavezKharid, *cmdGroupInsert,
        *cmdViewDarkhast, *cmdDarjHaml;
    QGroupBox *fraVaziat;
    QComboBox *dbcMarjaSefareshID = nullptr, *dbcMarahelSefareshID = nullptr, *dbcKalaID = nullptr,
              *dbcVahedeSanjeshID = nullptr;
    QLineEdit *txtVaznKala = nullptr;

    // The order SearchSefaresh looks for: the text of its key.
    QVariant pSearchSefareshSN;
    void SearchSefaresh();

    void cmdFilter_Click();
    void cmdNahaieeSefaresh_Click();
    void cmdMovaghatSefaresh_Click();
    void cmdDarjMojavezKharid_Click();
    void cmdGroupInsert_Click();
    void cmdViewDarkhast_Click();
    void cmdDarjHaml_Click();
    // The request-row picker of the current line's "انتخاب درخواست" cell.
    void PickRequestRow();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader(QWidget *grid, QWidget *commands);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildPlan(QWidget *grid, QWidget *commands, QWidget *navigation);
    void connectRowPicking();
    void headerShown(bool fetched);
    void linesShown();
    void headerSave(bool &cancel);
    void lineSave(bool &cancel);
    void lineEdit();
    void printOrder();
    static void addRegistration(rowkit::FieldCollection &fields);
    static void refuse(const QStringList &refusals, bool &cancel);
    void bindStages();
    void goodsLeft();
    void weightEntered();
    void changeStatus(int target);
    bool underMaster() const;
    bool linesEditing() const;
    QVariant currentOrder() const;

    Config m_config;
    rowkit::DateCtrl *m_dateCtrl = nullptr;
    QString m_headerBase;
    QVariantList m_headerParams;
    bool m_underMaster = false;
    // The delivery plan's last saved warehouse and quantity.
    QVariant m_lastAnbar, m_lastMeghdar;
};
