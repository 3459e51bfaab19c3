#pragma once
// Which commands the structure screens enable for the version shown: a
// temporary version by the user's rights on the versions and their lines, a
// final one only for the super user; "acted on" for a final version not yet
// acted on.

#include <QVariant>
#include <optional>

namespace structures {

// The version shown: its status and acted-on flag (NULL: not acted on).
struct ShownVersion {
    int vaziat = 0;
    QVariant isDone;
};

struct VersionCommands {
    bool edit = false, remove = false; // the version
    bool lineNew = false, lineEdit = false, lineRemove = false;
    bool actedOn = false; // "اقدام شد"

    bool operator==(const VersionCommands &) const = default;
};

// `versionRights` and `lineRights`: the user's flags on tSakhtar and
// tSakhtarHa (db::Rights bits). No version shown: nullopt.
VersionCommands commandsFor(const std::optional<ShownVersion> &shown, bool superUser, int versionRights,
                            int lineRights);

} // namespace structures
