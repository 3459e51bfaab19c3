// The save dialogs' last folder is kept in the per-user settings, one per
// logged-in user ("SaveFolder", key: the user's number).

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "platform/rowkit/Prompts.h"

namespace {

const QString Section = QStringLiteral("SaveFolder");

const bool installed = [] {
    rowkit::Prompts::setFolderStore({
        [] { return RegistrySettings::GetSetting(Section, QString::number(gUserID)); },
        [](const QString &folder) { RegistrySettings::SaveSetting(Section, QString::number(gUserID), folder); },
    });
    return true;
}();

} // namespace
