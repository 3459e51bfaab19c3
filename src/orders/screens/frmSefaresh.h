#pragma once
// The order module: an order header, its lines and each line's delivery
// plan, in one window per kind of order. The plain purchase order
// (frmSefaresh, "سفارش خريد", kind 0) is one configuration; the staged
// order screens are others of the same class: the master order
// (frmSefareshMarhaledar, kind 1: lines by request rows and a plan of
// stages, "نهايي " and "جاري", the flag for management's decision) and the
// send-and-receive order (frmSefareshEt, kind 2: goods sent and received
// under a current master's stage). The staged screens edit the header in a
// panel on the second tab of sstParent, left only without an unfinished
// edit.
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
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace rowkit {
class DateCtrl;
class FieldCollection;
} // namespace rowkit

class frmSefaresh : public ViewScreen {
    Q_OBJECT
    Q_PROPERTY(QVariant pSearchSefareshSN MEMBER pSearchSefareshSN)
public:
    // What one kind of order screen shows and is called.
    struct Config {
        int kind = 0;
        QString formName; // object name, settings key
        QString caption;
        QString help; // help page
    };
    static Config plainOrders();
    static Config masterOrders();
    static Config sendReceiveOrders();

    explicit frmSefaresh(const Config &config = plainOrders(), QWidget *parent = nullptr);
    ~frmSefaresh() override;

    CXDataView *DataViewSefaresh = nullptr;
    CXDataView *DataViewSefareshHa = nullptr;
    CXDataView *DataViewZamanErsal = nullptr;       // not on master orders
    CXDataView *DataViewSefareshXMarahel = nullptr; // master orders only
    // Staged screens: the tabs of the header and, on masters, of lines and
    // stage plan; the management flag (masters) and the goods filter by the
    // master's lines (send-and-receive).
    QTabWidget *sstParent = nullptr, *SSTab1 = nullptr;
    QCheckBox *chkTaeedShavad = nullptr, *chkKala = nullptr;
    QComboBox *dbcKalaID1 = nullptr, *dbcVahedeSanjeshID1 = nullptr, *dbcPlanStage = nullptr;
    QLineEdit *txtFilter;
    // Each screen has the buttons of its kind; the others stay null (a
    // master's "جاري" and "نهايي " are cmdMovaghatSefaresh and
    // cmdNahaieeSefaresh, named cmdJari and cmdNahaiee).
    QPushButton *cmdFilter = nullptr, *cmdMovaghatSefaresh = nullptr, *cmdNahaieeSefaresh = nullptr,
                *cmdDarjMojavezKharid = nullptr, *cmdGroupInsert = nullptr, *cmdViewDarkhast = nullptr,
                *cmdDarjHaml = nullptr;
    QGroupBox *fraVaziat;
    QComboBox *dbcMarjaSefareshID = nullptr, *dbcMarahelSefareshID = nullptr, *dbcKalaID = nullptr,
              *dbcVahedeSanjeshID = nullptr;
    QLineEdit *txtVaznKala = nullptr;

    // The order SearchSefaresh looks for: the text of its key.
    QVariant pSearchSefareshSN;
    Q_INVOKABLE void SearchSefaresh();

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
    bool isKind(int kind) const { return m_config.kind == kind; }
    void buildHeader(QWidget *grid, QWidget *details, QWidget *commands);
    void buildStagePlan(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildSendReceiveLines(rowkit::FieldCollection &fields);
    void sentGoodsEntered();
    void receivedGoodsEntered();
    void unitOf(QComboBox *goods, const QString &unitField, QComboBox *unit);
    void buildLines(QWidget *grid, QWidget *commands, QWidget *navigation);
    void buildMasterLines(rowkit::FieldCollection &fields);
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
