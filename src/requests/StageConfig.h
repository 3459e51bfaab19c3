#pragma once
// What distinguishes the stage screens of a request family: the drafting,
// confirmation, approval and approved-list screens of every request type
// are one screen (frmDarkhastStage) made with one of these configurations.
// The list conditions are built here, below the screens, with every value
// bound.

#include "db/Key.h"
#include "requests/RequestRules.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

namespace requests {

// A condition with '?' marks and the values that fill them.
struct Condition {
    QString text;
    QVariantList params;
    Condition &operator+=(const Condition &more);
};

// How the row grid's goods, group and unit boxes behave.
enum class RowFields {
    Draft,        // group, goods and unit chosen in cascade; approved quantity copied
    Confirm,      // goods fixed; quantities and texts editable
    Approve,      // only the approved quantity, instalments, warehouse kind and place of use
    ApprovedList, // every column (what the view's mask allows)
};

// A header column that a request type adds, chosen in a combo over a lookup
// view.
struct HeaderExtra {
    QString column;   // "FAnbarID"
    QString box;      // the combo's name, "dbcFAnbar"
    QString caption;  // "انبار متقاضي"
    QString view;     // "vw_aAnbar"
    QString viewKey;  // "AnbarSN"
    QString viewText; // "Dsc"
};

// Where a drafted row's goods and groups come from.
enum class GoodsSource {
    KindServices,     // the goods of the kind's services (tTKhadamatXKala)
    AllowedGoods,     // the goods allowed for the kind (tDarkhastXKala_)
    Group,            // every goods of the group; the groups are the view's own list
    St1ByKind,        // the goods marked St1 for kind 31.111, the unmarked ones for the others
    SendingWarehouse, // every goods of the group that the sending warehouse holds
};

// The document a stage screen serves: its tables and columns, the
// procedures that move its status and close its rows, and the noun its
// texts use. Requests and permits are two documents of the one screen.
struct StageDocument {
    QString header = QStringLiteral("tDarkhast");
    QString rows = QStringLiteral("tDarkhastHa");
    QString key = QStringLiteral("DarkhastSN");
    QString rowKey = QStringLiteral("DarkhastHaSN");
    QString rowLink = QStringLiteral("DarkhastID");
    QString number = QStringLiteral("DarkhastNO");
    QString drafter = QStringLiteral("DarkhastKonandehID");
    QString typeColumn = QStringLiteral("DarkhastType");
    QString statusProcedure = QStringLiteral("_sp_Change_Vaziyat_Darkhast");
    QString closeProcedure = QStringLiteral("_sp_Close_DarkhastHa");
    // The row-closing and earlier-documents buttons; the closing button's
    // name followed by "_" and the type is its access item.
    QString closeButton = QStringLiteral("cmdCloseDarkhastHa");
    QString earlierButton = QStringLiteral("cmdOldDarkhast");
    QString noun = QStringLiteral("درخواست");
    QString drafterCaption = QStringLiteral("درخواست كننده");
    // tTKhadamat.Res2f of the kinds the document uses.
    int kindMark = 1;
    // Permits: the status and closing procedures take no company, the
    // procedures decide by the logged-in user's location.
    bool permit = false;

    // A text of the request screens in this document's words ("اين درخواست
    // رديف ندارد" -> "اين مجوز رديف ندارد").
    QString text(const QString &requestText) const;
    QString qualified(const QString &column) const { return header + u'.' + column; }
    static StageDocument permitDocument();
};

// A button of the type under the rows; `click` gets the stage screen.
struct RowButton {
    QString name;
    QString caption;
    std::function<void(QWidget *)> click;
};

struct StageConfig {
    StageDocument doc;
    QString formName; // the screen's name: registry key of the date bound
    QString caption;
    int type = Purchase; // DarkhastType
    Stage stage = Stage::Draft;
    QList<StatusButton> buttons;      // the status buttons the screen has, in order
    QString helpPage;                 // "Html\\....htm"; empty: no help key
    int newStatus = Drafting;         // Vaziat of a new header
    bool takesCurrentRequest = false; // curDrakhastSN / curTKhadamatSN
    bool closesRows = false;          // the "بستن درخواست" button
    QString reportName = QStringLiteral("Darkhast");
    QString reportCommand = QStringLiteral("spr_ResidOrHavaleh");
    QString option5Caption = QStringLiteral("درحال تنظيم");
    QList<HeaderExtra> headerExtras;
    GoodsSource goodsSource = GoodsSource::KindServices;
    bool offersPausedGoods = false; // goods of IsActive 2 too
    bool purchaseRowColumns = true; // the row's warehouse kind and place of use
    bool shipmentPlan = true;       // the "برنامه حمل" button
    bool printsOnlyApproved = false;
    // The approver picks the row's goods among the kind's allowed ones.
    bool approverChoosesGoods = false;
    // The header grid's "مجوز": whether the request's permit was issued.
    bool permitColumn = false;
    // A delivered request (the delivery mark) keeps its rows open.
    bool keepsDeliveredRows = false;
    QList<RowButton> rowButtons;
    // Captions the type's screens give header and row columns, by column.
    QList<QPair<QString, QString>> captions;
    // Purchase requests made from warehouse-request rows: a row is only
    // picked ("انتخاب درخواست"), shows the number of the request it came
    // from and has no place of use; approval takes the purchase step.
    bool rowsByPicking = false;
    bool purchaseStepOnApproval = false;
    bool oldRequestsButton = true; // the "درخواستهاي قديم" button
    bool colorsByStatus = true;
    // The types the earlier-requests viewer lists ("1 ,5"); empty: `type`.
    QString earlierRequestTypes;
    // Procurement's follow-up list: the request types listed (empty: `type`),
    // the kinds of the current procurement unit, and the follow-up marks that
    // the holders of "AccessSetDoItDarkhast" set.
    QList<int> listedTypes;
    bool kindsOfUnit = false;
    bool followUpMarks = false;
    // The header panel's label of the department.
    QString depCaption = QStringLiteral("واحد درخواست كننده");
    // The caption of the rows' frame.
    QString rowsCaption = QStringLiteral(" رديفهاي درخواست ");
    // The rows bar's options (the rows of requests also print from it).
    int rowOptions = 223;

    RowFields rowFields() const;
    bool copiesApprovedQuantity() const { return stage == Stage::Draft || stage == Stage::Confirm; }
    bool numbersNewHeaders() const { return stage == Stage::Draft; }
    // Whether the header's New is offered (the view's mask still applies).
    bool addsHeaders() const { return stage == Stage::Draft || stage == Stage::ApprovedList; }
    bool checksHeaderDate() const { return stage == Stage::Draft; }
    bool hasStatusButtons() const { return !buttons.isEmpty(); }

    // The purchase screens.
    static StageConfig purchaseDraft();
    static StageConfig purchaseConfirm();
    static StageConfig purchaseApprove();
    static StageConfig purchaseApprovedList();
    // The purchase screens of requests made from warehouse-request rows.
    static StageConfig fromRowsDraft();
    static StageConfig fromRowsConfirm();
    static StageConfig fromRowsApprove();
    static StageConfig fromRowsApprovedList();
    // Procurement's list of purchase requests of both purchase types.
    static StageConfig procurementList();
};

// The session a list is built for.
struct StageUser {
    int userId = 0;
    int companyId = 0;
    bool superUser = false;
    Key unit; // the procurement unit (kindsOfUnit)
};

// The request kinds listed (over tTKhadamat); `currentKind` limits it to one
// kind when not 0.
Condition kindsCondition(const StageConfig &config, const StageUser &user, Key currentKind = {});
// The request headers listed (over tDarkhast), without the date window;
// `currentRequest` limits it to one request when not 0.
Condition headersCondition(const StageConfig &config, const StageUser &user, Key currentRequest = {});
// The date window of the list at opening: from `from` to before `toExclusive`.
Condition dateWindow(const QString &from, const QString &toExclusive);
Condition dateWindow(const StageDocument &doc, const QString &from, const QString &toExclusive);
// The departments the header's department box lists; empty text: all.
Condition departmentsCondition(const StageConfig &config, const StageUser &user);

} // namespace requests
