// Loads and stores of the item editor for plain parameter fields and elements of parameter arrays, named
// by pointer to member so that one table row names its field.
#pragma once

#include <type_traits>

#include "controller/menu/LcdMenu.h"
#include "controller/system/params/ParameterRecords.h"

namespace lcdmenu {

template <auto Field>
double loadField(const LcdMenu*) {
    return static_cast<double>(storeParam.*Field);
}
template <auto Field>
bool storeField(LcdMenu*, double value) {
    using Type = std::remove_reference_t<decltype(storeParam.*Field)>;
    storeParam.*Field = static_cast<Type>(value);
    return true;
}
template <auto Array, int Index>
double loadElement(const LcdMenu*) {
    return static_cast<double>((storeParam.*Array)[Index]);
}
template <auto Array, int Index>
bool storeElement(LcdMenu*, double value) {
    using Type = std::remove_reference_t<decltype((storeParam.*Array)[Index])>;
    (storeParam.*Array)[Index] = static_cast<Type>(value);
    return true;
}

}  // namespace lcdmenu
