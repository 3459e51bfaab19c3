#pragma once
// The permit document on the request stage screen: the permit's header and
// row fields, the draft's save checks, numbering and delete, the request a
// transfer permit is drafted from and its rows, the goods a row may name,
// and the earlier permits of a row. The eight permit screens are this
// screen with their configuration.

#include "requests/screens/frmDarkhastStage.h"

class frmMojavezStage : public frmDarkhastStage {
    Q_OBJECT
public:
    // "درج رديفهاي درخواست" (transfer draft only) and the request box.
    QPushButton *cmdDarjRadif = nullptr;
    QComboBox *dbcDarkhast = nullptr;

    void cmdDarjRadif_Click();
    // The request box lost the focus: its request's warehouse fills FAnbarID.
    void dbcDarkhast_LostFocus();

protected:
    frmMojavezStage(int type, requests::Stage stage, QWidget *parent);

    void addHeaderFields() override;
    void addRowFields() override;
    void headerCommand(int command, bool &cancel) override;
    void headerSave(bool &cancel) override;
    void rowSave(bool &cancel) override;
    void headerShown(bool fetched) override;
    void rowShown(bool fetched) override;
    requests::EditRights editRightsNow() override;
    void earlierDocuments() override;
    void bindGoodsAndUnits(const QVariant &group, bool restrictGoodsToKind) override;
    void rebindRowCombos(bool restrictGoodsToKind) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool transfer() const;
    bool stage(requests::Stage s) const { return m_config.stage == s; }
    void deletePermit();
    void applyRequestBox();
};
