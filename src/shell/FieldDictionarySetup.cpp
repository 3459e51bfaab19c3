// The field and table dictionaries are defined on every newly opened main
// connection.

#include "framework/FieldDictionary.h"
#include "framework/TableDictionary.h"
#include "shell/mdlKelvandar.h"

namespace {

const bool registered = [] {
    mdlKelvandar::AddMainConnectionSetup(DefineFieldDictionary);
    mdlKelvandar::AddMainConnectionSetup(DefineTableDictionary);
    return true;
}();

} // namespace
