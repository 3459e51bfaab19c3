#pragma once
// The requester's screen of purchase requests: drafts, sends and takes back.

#include "requests/screens/frmDarkhastStage.h"

class frmDarkhastMake : public frmDarkhastStage {
    Q_OBJECT
public:
    explicit frmDarkhastMake(QWidget *parent = nullptr);
};
