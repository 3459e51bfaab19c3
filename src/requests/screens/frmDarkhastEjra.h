#pragma once
// Procurement's list of purchase requests ("درخواست خريد كالا"): approved
// requests of both purchase types with the follow-up marks that the holders
// of "AccessSetDoItDarkhast" record; the super user sees and corrects all.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastEjra : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastEjra(QWidget *parent = nullptr);
};
