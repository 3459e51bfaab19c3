#pragma once
// The approver's screen of requests from the warehouse: sets the approved quantities and goods,
// approves or cancels, closes rows of approved requests, shows the goods' stock and what the
// warehouse issued.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastKalaTasvib_ : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastKalaTasvib_(QWidget *parent = nullptr);
};
