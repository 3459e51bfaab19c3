#pragma once
// The transfer-request screens that register the permit of an approved
// request: the approval screen and the approved list. Their button "درج
// مجوز انتقال از انبار به انبار" stands on the header's tab; on the approval
// screen it is enabled for an approved request and an approver of it, on
// the list always. The server decides and refuses with its reason.

#include "requests/screens/frmDarkhastStage.h"

class frmTransferPermitStage : public frmDarkhastStage {
    Q_OBJECT
public:
    QPushButton *cmdDarjMojavezEnteghal = nullptr;

    void cmdDarjMojavezEnteghal_Click();

protected:
    frmTransferPermitStage(requests::StageConfig config, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void applyPermitButtonRule();
    bool m_connected = false;
};
