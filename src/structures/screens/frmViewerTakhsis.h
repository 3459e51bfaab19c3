#pragma once
// The allocation's result screens, one frame in three configurations:
// the plan need against what the moulds can make (frmViewercmdBarAvard),
// the moulds' capacity (frmViewercmdZarfiatGhaleb) and the raw material the
// allocated quantities need (frmViewercmdNiazMavad). Each starts from the
// calculation screen's choices and reads its scratch tables. A material
// screen computes its kilograms into a table of its own on every "تاييد" and
// "بازخواني" and drops it when it closes.

#include "shell/QueryScreen.h"
#include "structures/AllocationQueries.h"

class QComboBox;
class QRadioButton;
class frmTakhsisGhaleb;

class frmViewerTakhsis : public QueryScreen {
    Q_OBJECT
public:
    // Need: the raw material the production plan itself needs, with stock
    // (the need report, frmViewerNiaz).
    enum class Report { PlanNeed, MouldCapacity, MaterialNeed, Need };
    frmViewerTakhsis(Report report, frmTakhsisGhaleb *calculation, QWidget *parent = nullptr);

    Report report() const { return m_report; }

    QComboBox *cmbSal, *cmbMah, *cmbToMah;
    QRadioButton *optMah, *optSarjam; // "به تفكيك ماه", "سرجمع از ماه تا ماه"
    QRadioButton *optBotri = nullptr, *optdarb = nullptr, *optDarbBotri = nullptr;
    QRadioButton *optSakhtar = nullptr, *optMavad = nullptr; // material screen's report kind
    QComboBox *dbcFrom = nullptr, *dbcTo = nullptr;          // goods or moulds
    QComboBox *dbcFMavad = nullptr, *dbcTMavad = nullptr;    // materials

protected:
    std::optional<db::ReportQuery> composeQuery() override;
    bool refreshSources() override;
    void closeEvent(QCloseEvent *event) override;
    // The material screens' list kind now: goods with structure or
    // materials, per month or summed.
    structures::allocation::MaterialMode materialMode() const;
    bool materialScreen() const { return m_report == Report::MaterialNeed || m_report == Report::Need; }
    void formatGridMore(rowkit::Grid *grid) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    structures::allocation::GoodsKind goodsKind() const;
    void bindRange();
    QStringList captions() const;

    // The material screens' own table (empty on the other screens), and the
    // period and source its list was last filled for.
    bool fillMaterial(const structures::allocation::Period &period);
    structures::allocation::PlanSource source() const;

    Report m_report;
    QString m_materialTable;
    std::optional<structures::allocation::Period> m_filled;
};
