#pragma once
// The document parties of the warehouse database, edited in one grid: code,
// name, the five kinds of party and the kind of unit. Everyone who opens it
// sees the parties; adding, changing and deleting follow the user's rights
// on "aTarafeSanad".

#include "shell/ViewScreen.h"

class CXDataView;

class frmTarafeSanad : public ViewScreen {
    Q_OBJECT
public:
    explicit frmTarafeSanad(QWidget *parent = nullptr);

    CXDataView *DataViewTarafeSanad = nullptr;
};
