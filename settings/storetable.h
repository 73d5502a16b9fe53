// The 105 stored values: their names, the field each one belongs to, and their formats.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class StoreScreen { Main, Left, Right, Zumen, Graph, Hantei };
enum class StoreKind {
    Text,       // the field's text exactly as it stands
    Selection,  // a radio group's item index as decimal text, "-1" for none
};

struct StoreValue {
    std::string name;   // the value's name in the store ("->" is part of a name)
    StoreScreen screen;
    std::string field;  // object name of the field or radio group on that screen
    StoreKind kind;
};

// Every value, in the order both operations handle them.
const std::vector<StoreValue>& StoreValues();

// The name of the magnification value, which is saved but never loaded.
inline constexpr std::string_view MagnificationValue = "Zumen_Frm->Bairitu";

// A stored selection as an item index: a whole number, anything below −1 counted as
// −1. Nothing when the text is no whole number.
std::optional<int> StoredSelection(std::string_view text);
