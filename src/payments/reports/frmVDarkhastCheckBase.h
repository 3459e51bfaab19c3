#pragma once
// The filter panel reports 08 and 19 share, after the date range: the list
// "انتخاب نوع هزينه" of every cost type (all selected but 6.111 when the
// screen opens) and the unit's suppliers in frame "پيمانكار".

#include "shell/QueryScreen.h"

#include "db/Key.h"

class QComboBox;
class QListWidget;

class frmVDarkhastCheckBase : public QueryScreen {
    Q_OBJECT
public:
    ~frmVDarkhastCheckBase() override;

    QListWidget *lstHazineh;
    QComboBox *dbcPeymankar;

protected:
    explicit frmVDarkhastCheckBase(QueryScreenDesign design, QWidget *parent = nullptr);

    QVariantList costTypes() const;
    std::optional<Key> supplier() const;
};
