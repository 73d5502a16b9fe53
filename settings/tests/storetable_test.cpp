// The table of stored values and the reading of a stored selection.
#include "settings/storetable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks a sample of rows by position against name, screen, field and kind, then checks that no
// two rows share a name.
TEST(StoreValues, NamesFieldsAndOrder)
{
    const auto& t = StoreValues();
    // Pins the row count, so a row added or dropped fails here before any row is compared.
    ASSERT_EQ(t.size(), 106u);
    // The expected rows need not be in order: each is checked at its own position, so row 106
    // listed before 105 is fine.
    const struct {
        size_t row;  // 1-based, as the table counts
        const char* name;
        StoreScreen screen;
        const char* field;
        StoreKind kind;
    } rows[] = {
        {1, "LensSize", StoreScreen::Main, "Ed_LensSize", StoreKind::Text},
        {3, "LensSeido", StoreScreen::Main, "Ed_LensSeido", StoreKind::Text},
        {4, "LensForm", StoreScreen::Main, "RG_LensForm", StoreKind::Selection},
        {5, "RgLensLeft", StoreScreen::Main, "Rg_LensLeft", StoreKind::Selection},
        {6, "RgLensRight", StoreScreen::Main, "Rg_LensRight", StoreKind::Selection},
        {7, "Thickness", StoreScreen::Main, "Ed_Thickness", StoreKind::Text},
        {17, "RightPV", StoreScreen::Main, "Ed_RightPV", StoreKind::Text},
        {18, "Left_Frm->LeftRadius", StoreScreen::Left, "Ed_LeftRadius", StoreKind::Text},
        {19, "Left_Frm->LeftK", StoreScreen::Left, "Ed_LeftK", StoreKind::Text},
        {20, "Left_Frm->RgLeftHosei", StoreScreen::Left, "Rg_LeftHosei", StoreKind::Selection},
        {21, "Left_Frm->LeftA1", StoreScreen::Left, "Ed_LeftA1", StoreKind::Text},
        {40, "Left_Frm->LeftA20", StoreScreen::Left, "Ed_LeftA20", StoreKind::Text},
        {41, "Left_Frm->LeftE1", StoreScreen::Left, "Ed_LeftE1", StoreKind::Text},
        {60, "Left_Frm->LeftE20", StoreScreen::Left, "Ed_LeftE20", StoreKind::Text},
        {61, "Right_Frm->RightRadius", StoreScreen::Right, "Ed_RightRadius", StoreKind::Text},
        {63, "Right_Frm->RgRightHosei", StoreScreen::Right, "Rg_RightHosei", StoreKind::Selection},
        {64, "Right_Frm->RightA1", StoreScreen::Right, "Ed_RightA1", StoreKind::Text},
        {84, "Right_Frm->RightE1", StoreScreen::Right, "Ed_RightE1", StoreKind::Text},
        {103, "Right_Frm->RightE20", StoreScreen::Right, "Ed_RightE20", StoreKind::Text},
        {104, "Zumen_Frm->Bairitu", StoreScreen::Zumen, "Ed_Bairitu", StoreKind::Text},
        {106, "Hantei_Frm->Yoyuu", StoreScreen::Hantei, "Ed_Yoyuu", StoreKind::Text},
        {105, "Graph_Frm->KouguHankei", StoreScreen::Graph, "Ed_KouguHankei", StoreKind::Text},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // Row numbers are 1-based, so row 1 is t[0] and row 106 is t[105], the last index the size
        // check allows.
        const StoreValue& v = t[r.row - 1];
        EXPECT_EQ(v.name, r.name);
        EXPECT_EQ(v.screen, r.screen);
        EXPECT_EQ(v.field, r.field);
        EXPECT_EQ(v.kind, r.kind);
    }
    // A set keeps one copy of each name, so its size equals the table's only when every name is
    // distinct.
    std::set<std::string> names;
    for (const StoreValue& v : t)
        names.insert(v.name);
    EXPECT_EQ(names.size(), t.size());
}

// Each text must give the expected index, or no number where it is not a whole number.
TEST(StoredSelection, WholeNumbersOnly)
{
    const struct {
        const char* text;
        std::optional<int> index;
    } cases[] = {
        {"0", 0}, {"2", 2}, {"-1", -1}, {"-7", -1}, {"9", 9}, {" 1", 1},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt}, {" ", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        // Labels any failure with the input text that produced it.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoredSelection(c.text), c.index);
    }
}

} // namespace
