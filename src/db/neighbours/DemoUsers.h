#pragma once
// The demo site's users, shared by the users database and the security
// database fillers.

#include <QList>
#include <QString>

namespace demo {

struct DemoUser {
    int id;
    QString name;
    int personelId;
    QString semat;    // job title
    QString password; // stored only as a hash
    bool active;
};

const QList<DemoUser> &users();

} // namespace demo
