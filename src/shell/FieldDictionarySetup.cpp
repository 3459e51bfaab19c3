// The field dictionary is defined on every newly opened main connection.

#include "framework/FieldDictionary.h"
#include "shell/mdlKelvandar.h"

namespace {

const bool registered = [] {
    mdlKelvandar::AddMainConnectionSetup(DefineFieldDictionary);
    return true;
}();

} // namespace
