#pragma once
// The confirmer's screen of requests from the warehouse: confirms, approves or cancels them,
// corrects their rows, shows the goods' stock and what the warehouse issued.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastKalaTaeed : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastKalaTaeed(QWidget *parent = nullptr);
};
