#pragma once
// The drafter's screen of requests from the warehouse: drafts, sends and takes back, shows the goods' stock and what the warehouse issued.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastKalaMake_ : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastKalaMake_(QWidget *parent = nullptr);
};
